// Workers of a system decoder that hang are left behind, one at a time: the
// keys never wait for them and threads never pile up.
#include "platform/decode/worker_keeper.h"

#include <gtest/gtest.h>

namespace {

struct FakeWorker {
    bool gaveUp = false;    // its caller gave up on it
    bool returned = false;  // its thread has ended
    bool leftBehind() const { return gaveUp; }
    bool ended() const { return returned; }
};

struct Keeper {
    decode::WorkerKeeper<FakeWorker> keeper;
    int made = 0;
    FakeWorker* ready() {
        return keeper.ready([this] {
            ++made;
            return std::make_shared<FakeWorker>();
        });
    }
};

TEST(WorkerKeeper, MakesOneWorkerAtTheFirstSongAndKeepsItWhileItAnswers) {
    Keeper k;
    EXPECT_EQ(k.made, 0);  // nothing before a song needs it
    FakeWorker* first = k.ready();
    ASSERT_NE(first, nullptr);
    for (int song = 0; song < 10; ++song) EXPECT_EQ(k.ready(), first);
    EXPECT_EQ(k.made, 1);
}

TEST(WorkerKeeper, AWorkerThatHangsIsLeftBehindAndTheNextSongGetsANewOne) {
    Keeper k;
    FakeWorker* hung = k.ready();
    hung->gaveUp = true;
    FakeWorker* next = k.ready();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, hung);
    EXPECT_EQ(k.keeper.left().get(), hung);  // kept, not waited for
    // Once it returns it is dropped; the new one goes on.
    hung->returned = true;
    EXPECT_EQ(k.ready(), next);
    EXPECT_EQ(k.keeper.left(), nullptr);
}

TEST(WorkerKeeper, HangsThatRepeatNeverKeepMoreThanTwoThreads) {
    Keeper k;
    for (int song = 0; song < 50; ++song) {
        FakeWorker* worker = k.ready();
        if (worker) worker->gaveUp = true;  // every call hangs for good
    }
    EXPECT_EQ(k.made, 2);  // one left behind, one current: then none
    EXPECT_EQ(k.ready(), nullptr);
    // One of them returns: songs get a worker again, and a hang later on
    // does not make a third thread live at once.
    k.keeper.left()->returned = true;
    FakeWorker* again = k.ready();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(k.made, 3);
    again->gaveUp = true;
    EXPECT_EQ(k.ready(), nullptr);
    EXPECT_EQ(k.made, 3);
}

TEST(WorkerKeeper, ALeftWorkerThatHasAlreadyReturnedIsNotKept) {
    Keeper k;
    FakeWorker* slow = k.ready();
    slow->gaveUp = true;
    slow->returned = true;  // it came back before the next song
    FakeWorker* next = k.ready();
    EXPECT_NE(next, nullptr);
    EXPECT_EQ(k.keeper.left(), nullptr);
    EXPECT_EQ(k.made, 2);
}

TEST(WorkerKeeper, NoWorkerWhenNoneCanBeMade) {
    decode::WorkerKeeper<FakeWorker> keeper;
    EXPECT_EQ(keeper.ready([] { return std::shared_ptr<FakeWorker>(); }), nullptr);
    // A later song tries again.
    EXPECT_NE(keeper.ready([] { return std::make_shared<FakeWorker>(); }), nullptr);
}

}  // namespace
