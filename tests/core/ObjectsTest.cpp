/*
 * Checks the owning list TSSList, the helper ReleaseObject and the names of TNameClass. The list
 * tests fill it with probes that write their number into a vector when they are destroyed, so the
 * vector shows which items were freed, in what order and how often. A list takes over what is
 * added to it, and therefore tests hand it objects made with new.
 */
#include "core/Objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace {

// Records the order in which items are freed.
struct TProbe : TModifiedClass {
    TProbe(std::vector<int>& freed, int id) : FFreed(freed), FId(id) {}
    ~TProbe() override { FFreed.push_back(FId); }
    // Refers to a vector of the test, which must outlive the probe because the destructor still
    // writes to it.
    std::vector<int>& FFreed;
    int FId;
};

// Freed belongs to the fixture and so outlives any list that is local to a test body. Probe
// returns a bare pointer that is owned by nobody until it is passed to Add.
class OwningList : public ::testing::Test {
protected:
    std::vector<int> Freed;
    TProbe* Probe(int id) { return new TProbe(Freed, id); }
};

TEST_F(OwningList, StartsEmptyAndUnmarked) {
    TSSList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.IsModified());
}

TEST_F(OwningList, AddAppendsAndMarks) {
    TSSList list;
    TProbe* a = Probe(1);
    TProbe* b = Probe(2);
    list.Add(a);
    list.Add(b);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0), a);
    EXPECT_EQ(list.Items(1), b);
    EXPECT_TRUE(list.IsModified());
}

TEST_F(OwningList, DeleteOfTheOnlyItemFreesItAndMarks) {
    TSSList list;
    list.Add(Probe(1));
    list.Delete(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Freed, std::vector<int>{1});
    // No item is left that could carry the mark, so it is the list's own.
    EXPECT_TRUE(list.IsModified());
}

TEST_F(OwningList, RemoveFreesTheItemAndReturnsItsIndex) {
    TSSList list;
    list.Add(Probe(1));
    TProbe* middle = Probe(2);
    list.Add(middle);
    list.Add(Probe(3));
    EXPECT_EQ(list.Remove(middle), 1);
    EXPECT_EQ(Freed, std::vector<int>{2});
    EXPECT_EQ(list.Count(), 2);
    // Lives on the stack and was not added to the list, so Remove must answer -1 and leave it
    // alone.
    TProbe stranger(Freed, 9);
    EXPECT_EQ(list.Remove(&stranger), -1);
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(OwningList, ClearThenDestructionFreesEveryItemOnce) {
    {
        TSSList list;
        for (int id : {1, 2, 3}) list.Add(Probe(id));
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(Freed, (std::vector<int>{1, 2, 3}));
    }
    // The list has now been destroyed after Clear; still three entries means that no item was
    // freed a second time.
    EXPECT_EQ(Freed.size(), 3u);
}

TEST_F(OwningList, DestructionFreesInIndexOrder) {
    {
        TSSList list;
        for (int id : {4, 5, 6}) list.Add(Probe(id));
    }
    EXPECT_EQ(Freed, (std::vector<int>{4, 5, 6}));
}

TEST_F(OwningList, IndexOutsideTheListIsTheListError) {
    TSSList list;
    list.Add(Probe(1));
    // With one item, 1 is the first index past the end. A refused index must neither free an item
    // nor change the count.
    for (int index : {-1, 1, 100}) {
        EXPECT_THROW(list.Items(index), EListError) << index;
        EXPECT_THROW(list.Delete(index), EListError) << index;
    }
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(Freed.empty());
}

TEST(ReleaseObject, FreesAndClears) {
    std::vector<int> freed;
    TProbe* reference = new TProbe(freed, 7);
    ReleaseObject(reference);
    EXPECT_EQ(reference, nullptr);
    EXPECT_EQ(freed, std::vector<int>{7});
    // The first call has set the pointer to null, and releasing a null pointer does nothing.
    ReleaseObject(reference);
    EXPECT_EQ(reference, nullptr);
    EXPECT_EQ(freed.size(), 1u);
}

TEST(NameClass, NamesAreCutTo255) {
    TNameClass object(std::string(300, 'n'));
    EXPECT_EQ(object.Name(), std::string(255, 'n'));
    EXPECT_EQ(object.Tag, 0);
    EXPECT_FALSE(object.IsModified());
    std::string name(300, 'x');
    // Index 254 is the last character that is kept, so finding y at the end shows that the cut
    // comes after exactly 255. The constructor leaves the object unmarked, while SetName marks it.
    name[254] = 'y';
    object.SetName(name);
    EXPECT_EQ(object.Name().size(), 255u);
    EXPECT_EQ(object.Name().back(), 'y');
    EXPECT_TRUE(object.IsModified());
}

TEST(NameClass, AnyBytesIncludingNul) {
    std::string name;
    // Starts with the NUL, so a name copied as a NUL-terminated string would come out empty. Of
    // the 256 characters the last one is cut off.
    for (int c = 0; c < 256; ++c) name += static_cast<char>(c);
    TNameClass object(name);
    EXPECT_EQ(object.Name(), name.substr(0, 255));
}

}  // namespace
