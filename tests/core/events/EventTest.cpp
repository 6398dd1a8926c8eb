/*
 * Tests Event, the list of handlers behind the channels. Recorder objects and the free function
 * ClassWide write each call into one journal, so a single comparison shows who was called, in what
 * order and with what payload. The tests cover how Subscribe and Unsubscribe change the list, what
 * a raise does when a listener throws or edits the list, and whether edits from several threads at
 * once are all kept.
 */
#include "core/events/Event.h"

#include <atomic>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/TestRuntime.h"

namespace {

// Writes "<name>.<handler>(<payload>)" into a shared journal, so a test sees the call order
// across objects and handlers.
struct Recorder {
    std::string name;
    // Not owned: the vector must outlive the recorder.
    std::vector<std::string>* journal;
    // F takes the payload by reference and G by value, so both forms of handler are tried against
    // the same event.
    void F(const std::string& s) { journal->push_back(name + ".F(" + s + ")"); }
    void G(std::string s) { journal->push_back(name + ".G(" + s + ")"); }
};

// ClassWide has no object to carry a journal, so it writes through this pointer. It must be set
// before a raise that reaches ClassWide.
std::vector<std::string>* gJournal = nullptr;
void ClassWide(const std::string& s) {
    gJournal->push_back("ClassWide(" + s + ")");
}

class EventTest : public RuntimeTest {
protected:
    // Clears the journal first and returns a copy, so each result holds the calls of that raise
    // alone and can be kept for a later comparison.
    std::vector<std::string> Raise(Event<std::string>& e, const std::string& payload = "x") {
        journal.clear();
        e.Raise({"Test", "Raise"}, payload);
        return journal;
    }
    std::vector<std::string> journal;
    // Both recorders share the fixture's journal, which is what makes the order between objects
    // visible.
    Recorder a{"a", &journal}, b{"b", &journal};
};

TEST_F(EventTest, ListenersAreCalledInSubscriptionOrderWithThePayload) {
    Event<std::string> e("OnThing");
    e.Subscribe(&b, &Recorder::F);
    e.Subscribe(&a, &Recorder::G);  // two handlers of one object, in subscription order
    e.Subscribe(&a, &Recorder::F);
    EXPECT_EQ(Raise(e, "forest"), (std::vector<std::string>{"b.F(forest)", "a.G(forest)", "a.F(forest)"}));
}

TEST_F(EventTest, TwoPayloadValuesReachTheHandler) {
    struct Upgrades {
        std::vector<std::pair<std::string, int>> got;
        void On(const std::string& key, int level) { got.emplace_back(key, level); }
    } u;
    Event<std::string, int> e("OnTwo");
    e.Subscribe(&u, &Upgrades::On);
    e.Raise({"Test", "Two"}, "mimas", 3);
    EXPECT_EQ(u.got, (std::vector<std::pair<std::string, int>>{{"mimas", 3}}));
}

// The list starts as a.F, b.F, a.F, a.G. The first removal takes the third entry, leaving a.F,
// b.F, a.G; the second takes the remaining a.F. Had the oldest entry gone first, b.F would lead
// the first result.
TEST_F(EventTest, UnsubscribeRemovesOnlyTheMostRecentMatchingEntry) {
    Event<std::string> e("OnThing");
    e.Subscribe(&a, &Recorder::F);
    e.Subscribe(&b, &Recorder::F);
    e.Subscribe(&a, &Recorder::F);
    e.Subscribe(&a, &Recorder::G);
    e.Unsubscribe(&a, &Recorder::F);
    EXPECT_EQ(Raise(e), (std::vector<std::string>{"a.F(x)", "b.F(x)", "a.G(x)"}));
    e.Unsubscribe(&a, &Recorder::F);
    EXPECT_EQ(Raise(e), (std::vector<std::string>{"b.F(x)", "a.G(x)"}));
}

TEST_F(EventTest, UnsubscribingAnUnknownHandlerLeavesTheListUnchanged) {
    Event<std::string> e("OnThing");
    e.Subscribe(&a, &Recorder::F);
    e.Subscribe(&b, &Recorder::G);
    const auto before = Raise(e);
    // Same type and same handler as `a`, so only the object's address tells the two apart.
    Recorder stranger{"c", &journal};
    e.Unsubscribe(&a, &Recorder::G);         // right object, other handler
    e.Unsubscribe(&stranger, &Recorder::F);  // right handler, other object
    e.Unsubscribe(&ClassWide);               // never subscribed
    EXPECT_EQ(e.listenerCount(), 2u);
    EXPECT_EQ(Raise(e), before);

    Event<std::string> empty("OnNothing");
    empty.Unsubscribe(&a, &Recorder::F);
    EXPECT_EQ(empty.listenerCount(), 0u);
}

TEST_F(EventTest, ClassWideHandlersSubscribeAndUnsubscribe) {
    gJournal = &journal;
    Event<std::string> e("OnThing");
    e.Subscribe(&ClassWide);
    e.Subscribe(&a, &Recorder::F);
    EXPECT_EQ(Raise(e), (std::vector<std::string>{"ClassWide(x)", "a.F(x)"}));
    e.Unsubscribe(&ClassWide);
    EXPECT_EQ(Raise(e), (std::vector<std::string>{"a.F(x)"}));
    // The journal belongs to the fixture and goes with it; clearing the pointer keeps it from
    // dangling.
    gJournal = nullptr;
}

// The entries stand in the order a, thrower, b. Only a.F is recorded: calls made before the throw
// stay done, and b is not reached.
TEST_F(EventTest, AFailingListenerEndsTheRaiseAndTheFailureReachesTheRaiser) {
    struct Thrower {
        void On(const std::string&) { throw std::runtime_error("broken handler"); }
    } t;
    Event<std::string> e("OnThing");
    e.Subscribe(&a, &Recorder::F);
    e.Subscribe(&t, &Thrower::On);
    e.Subscribe(&b, &Recorder::F);
    journal.clear();
    EXPECT_THROW(e.Raise({"Test", "Raise"}, "x"), std::runtime_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.F(x)"}));
}

TEST_F(EventTest, ARaiseUnderWayKeepsTheListItRead) {
    // The first listener subscribes `b` and unsubscribes itself: this raise still calls the
    // listeners it read (only `a`), the next raise sees the new list.
    struct Rewirer {
        Event<std::string>* e;
        Recorder* late;
        std::vector<std::string>* journal;
        void On(const std::string& s) {
            journal->push_back("rewire(" + s + ")");
            // Both edits happen while the raise is running. The list goes from rewirer, a to a, b,
            // but the current raise keeps to the one it started with.
            e->Subscribe(late, &Recorder::F);
            e->Unsubscribe(this, &Rewirer::On);
        }
    };
    Event<std::string> e("OnThing");
    Rewirer r{&e, &b, &journal};
    e.Subscribe(&r, &Rewirer::On);
    e.Subscribe(&a, &Recorder::F);
    EXPECT_EQ(Raise(e, "1"), (std::vector<std::string>{"rewire(1)", "a.F(1)"}));
    EXPECT_EQ(Raise(e, "2"), (std::vector<std::string>{"a.F(2)", "b.F(2)"}));
}

TEST_F(EventTest, ConcurrentSubscribeAndUnsubscribeLeaveAConsistentList) {
    // Every thread adds F and G of its own object, one pair per round, and removes the G again:
    // a lost or doubled update shows as a wrong count for some object.
    constexpr int kThreads = 8;
    constexpr int kRounds = 300;
    struct Counter {
        // Atomic, so a count would stay right even if handlers ran on several threads; here they
        // run only in the one raise after the joins.
        std::atomic<int> f{0}, g{0};
        void F() { ++f; }
        void G() { ++g; }
    };
    Event<> e("OnStress");
    // Sized once and not grown afterwards, so the addresses handed to Subscribe stay valid.
    std::vector<Counter> counters(kThreads);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    // `t` is captured by value because the loop changes it while the threads run. The threads wait
    // for `go`, so that they start together and their edits overlap.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kRounds; ++i) {
                e.Subscribe(&counters[t], &Counter::F);
                e.Subscribe(&counters[t], &Counter::G);
                e.Unsubscribe(&counters[t], &Counter::G);
            }
        });
    go = true;
    // All edits must be finished before the list is counted and raised.
    for (auto& th : threads) th.join();

    // Each round leaves one F behind: 8 * 300 = 2400 entries. The raise then calls F 300 times on
    // each counter and G not once.
    EXPECT_EQ(e.listenerCount(), static_cast<size_t>(kThreads * kRounds));
    e.Raise({"Test", "Stress"});
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(counters[t].f.load(), kRounds) << "thread " << t;
        EXPECT_EQ(counters[t].g.load(), 0) << "thread " << t;
    }
}

}  // namespace
