#include "core/Log.h"
#include "support/TestRuntime.h"

namespace {

TEST(LogPrefixTest, NamesClassAndMethodFromTheSignature) {
    struct Case {
        const char* signature;
        const char* prefix;
    } cases[] = {
        {"void ApplicationManager::LoadScene(const std::string&, bool)", "[ApplicationManager/LoadScene]: "},
        {"static void ApplicationManager::LoadScene(const string&, bool)", "[ApplicationManager/LoadScene]: "},
        {"virtual void Tarnwick::UI::InterfaceElement::Open()", "[Tarnwick.UI.InterfaceElement/Open]: "},
        {"Routine LoadingUI::Loading()", "[LoadingUI/Loading]: "},
        {"ApplicationManager::CheckInternetConnection(std::function<void(bool)>)::<lambda()>",
         "[ApplicationManager/CheckInternetConnection]: "},
        {"void Event<Args>::Raise(const Args& ...) const [with Args = {int}]", "[Event/Raise]: "},
        {"std::map<int, int> Catalog<T>::Build(int) [with T = int]", "[Catalog/Build]: "},
        {"int main(int, char**)", "[UnknownClass/main]: "},
        {"", "[UnknownClass/UnknownMethod]: "},
    };
    for (const auto& c : cases) EXPECT_EQ(Tarnwick::Log::PrefixFor(c.signature), c.prefix) << c.signature;
}

class Caller {
public:
    void Speak() { Tarnwick::Log::Warning("careful"); }
};

class LogTest : public RuntimeTest {};

TEST_F(LogTest, LinesCarryTheCallSiteAndExplicitCallers) {
    Caller().Speak();
    Tarnwick::Log::Info("Handle event OnTripBegin", Tarnwick::Log::Caller{"GameEvents", "TripBegin"});
    Tarnwick::Log::Info("anonymous", Tarnwick::Log::Caller{});
    ASSERT_EQ(logLines().size(), 3u);
    EXPECT_EQ(logLines()[0], "[Caller/Speak]: careful");
    EXPECT_EQ(logLines()[1], "[GameEvents/TripBegin]: Handle event OnTripBegin");
    EXPECT_EQ(logLines()[2], "[UnknownClass/UnknownMethod]: anonymous");
}

}  // namespace
