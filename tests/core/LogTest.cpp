/*
 * Checks how a log line gets its "[Class/Method]: " prefix. The first test feeds signature texts
 * straight to PrefixFor; the second logs through Info, Warning and Error and reads the finished
 * lines back from the runtime fixture. A line takes its prefix from the signature of the calling
 * function unless the call passes a Log::Caller, whose two names are then used instead.
 */
#include "core/Log.h"
#include "support/TestRuntime.h"

namespace {

// Return type, parameters and template arguments are dropped, and the namespaces before the class
// are joined with dots. A lambda is reported as the method around it, and an anonymous namespace
// leaves no trace. Where no class or method can be found, the Unknown names stand in.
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
        // A free function in an anonymous namespace has no class (GCC and Clang spellings).
        {"void {anonymous}::SaveAll(int)", "[UnknownClass/SaveAll]: "},
        {"void (anonymous namespace)::SaveAll(int)", "[UnknownClass/SaveAll]: "},
        {"{anonymous}::SaveAll()::<lambda()>", "[UnknownClass/SaveAll]: "},
        {"void {anonymous}::Helper::Run()", "[Helper/Run]: "},
        {"void (anonymous namespace)::Helper::Run()", "[Helper/Run]: "},
        {"void Tarnwick::{anonymous}::Helper::Run()", "[Tarnwick.Helper/Run]: "},
        {"", "[UnknownClass/UnknownMethod]: "},
    };
    for (const auto& c : cases) EXPECT_EQ(Tarnwick::Log::PrefixFor(c.signature), c.prefix) << c.signature;
}

// Lives in an anonymous namespace, yet its line must read "[Caller/Speak]" with nothing before the
// class.
class Caller {
public:
    void Speak() { Tarnwick::Log::Warning("careful"); }
};

// A free function of this anonymous namespace: no class to name.
void Announce() { Tarnwick::Log::Error("free"); }

class LogTest : public RuntimeTest {};

TEST_F(LogTest, LinesCarryTheCallSiteAndExplicitCallers) {
    Caller().Speak();
    Tarnwick::Log::Info("Handle event OnTripBegin", Tarnwick::Log::Caller{"GameEvents", "TripBegin"});
    // An empty Caller does not fall back to the call site: both names become the Unknown ones.
    Tarnwick::Log::Info("anonymous", Tarnwick::Log::Caller{});
    Announce();
    // Stops the test here if a line is missing, because the checks below index the list.
    ASSERT_EQ(logLines().size(), 4u);
    EXPECT_EQ(logLines()[0], "[Caller/Speak]: careful");
    EXPECT_EQ(logLines()[1], "[GameEvents/TripBegin]: Handle event OnTripBegin");
    EXPECT_EQ(logLines()[2], "[UnknownClass/UnknownMethod]: anonymous");
    EXPECT_EQ(logLines()[3], "[UnknownClass/Announce]: free");
}

}  // namespace
