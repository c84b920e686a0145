/*
 * Checks that objects written to a stream can be read back, and that damaged or unknown data is
 * refused with the right exception and text. A record starts with a two-byte class id, followed by
 * tag, name, comment, flags and the data of the class; WriteObject looks the id up by the object's
 * exact class, and ReadObject picks the loader by the id. The class registry and StreamVersion are
 * global, so the fixture fills the registry before each test and resets both afterwards. The last
 * tests cover the stored short strings and the memory stream itself.
 */
#include "core/StreamRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/Matrix.h"
#include "core/NumericClasses.h"
#include "core/ShortText.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "platform/LowMemory.h"

namespace {

// The registry as the programs fill it at start-up.
class Streams : public ::testing::Test {
protected:
    void SetUp() override {
        // Registering an id that is already present throws, so the registry must be empty first.
        ClearStreamClassRegistry();
        RegisterNumericClasses();
    }
    void TearDown() override {
        ClearStreamClassRegistry();
        // Undoes the assignments in OlderVersionsLeaveOutCommentAndFlags, which would otherwise
        // change the record layout for later tests.
        StreamVersion = 4;
    }
};

// Gives the bytes as they lie in memory. The type decides how many there are, so callers name it:
// Bytes<uint16_t>(256) has two bytes, while a plain 256 would have four.
template <class T>
std::string Bytes(T value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Builds the stored form of a short string, one length byte and then the characters, without using
// the code under test. It suits texts of up to 255 characters.
std::string Short(const std::string& text) { return std::string(1, static_cast<char>(text.size())) + text; }

std::unique_ptr<TCustomClass> Read(const std::string& bytes) {
    TMemoryStream stream(bytes);
    return std::unique_ptr<TCustomClass>(ReadObject(stream));
}

// Returns a fixed text when nothing is thrown, so a comparison with an expected message also fails
// if the read succeeds.
std::string ErrorText(const std::string& bytes) {
    try {
        Read(bytes);
    } catch (const Exception& e) {
        return e.Message();
    }
    return "no error";
}

TEST_F(Streams, RegistrationOrderOfTheNumericClasses) {
    const auto& registry = StreamClassRegistry();
    ASSERT_EQ(registry.size(), 3u);
    EXPECT_EQ(registry[0].Id, 256);
    EXPECT_EQ(registry[1].Id, 257);
    EXPECT_EQ(registry[2].Id, 259);
    EXPECT_EQ(FindStreamClass(259)->Class, std::type_index(typeid(TVector)));
    EXPECT_EQ(FindStreamClass(258), nullptr);
}

TEST_F(Streams, AnIdRegisteredTwiceIsRefusedAndTheRegistryKept) {
    try {
        RegisterStreamClass(256, typeid(TMatrix), TMatrix::LoadFromStream);
        FAIL() << "no error";
    } catch (const ERegisterError& e) {
        EXPECT_EQ(e.Message(), Cp1251("Класс [256] уже зарегистрирован."));
    }
    EXPECT_EQ(StreamClassRegistry().size(), 3u);
    // The refused call must not have replaced the first entry: 256 still belongs to TScalar.
    // Registering the whole set again fails too, and can be caught as EReadError.
    EXPECT_EQ(FindStreamClass(256)->Class, std::type_index(typeid(TScalar)));
    EXPECT_THROW(RegisterNumericClasses(), EReadError);
}

TEST_F(Streams, ScalarBody) {
    TScalar a("a", 1);
    TMemoryStream stream;
    WriteObject(stream, a);
    // The fields in their order: class id, tag, name, comment, flags, value. An empty comment
    // still takes its length byte, which makes 21 bytes in all.
    EXPECT_EQ(stream.Bytes(), Bytes<uint16_t>(256) + Bytes<int32_t>(0) + Short("a") + Short("") + Bytes<uint32_t>(0) +
                                  Bytes<double>(1));
    EXPECT_EQ(stream.Size(), 2u + 4 + 2 + 1 + 4 + 8);
    // A new scalar starts out marked, so the cleared mark comes from writing it.
    EXPECT_FALSE(a.IsModified());
}

TEST_F(Streams, ScalarRoundTrip) {
    TScalar a(Cp1251("Шаг"), -2.75);
    a.Tag = -17;
    a.Comment = std::string("c\0d", 3);
    a.Flags = mfComputed;
    TMemoryStream stream;
    WriteObject(stream, a);
    // Writing leaves the position at the end, so the stream has to be rewound before it is read.
    stream.SetPosition(0);
    std::unique_ptr<TCustomClass> read(ReadObject(stream));
    auto* b = dynamic_cast<TScalar*>(read.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Name(), a.Name());
    EXPECT_EQ(b->Tag, -17);
    EXPECT_EQ(b->Comment, a.Comment);
    EXPECT_EQ(b->Flags, mfComputed);
    EXPECT_EQ(b->Value, -2.75);
    EXPECT_FALSE(b->IsModified());
    // The loader must take exactly the bytes of its own record, since in a list the next one
    // follows directly.
    EXPECT_EQ(stream.Remaining(), 0u);
}

TEST_F(Streams, MatrixBodyAndRoundTrip) {
    TMatrix m(2, 3, "M");
    // Writes through Data in row order, so the last value, 5.5, is element (1, 2) at index 1 * 3 +
    // 2 = 5.
    for (int i = 0; i < 6; ++i) m.Data()[i] = i + 0.5;
    TMemoryStream stream;
    WriteObject(stream, m);
    std::string elements;
    for (int i = 0; i < 6; ++i) elements += Bytes<double>(i + 0.5);
    EXPECT_EQ(stream.Bytes(), Bytes<uint16_t>(257) + Bytes<int32_t>(0) + Short("M") + Short("") + Bytes<uint32_t>(0) +
                                  Bytes<int32_t>(2) + Bytes<int32_t>(3) + elements);
    auto read = Read(stream.Bytes());
    auto* copy = dynamic_cast<TMatrix*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Rows(), 2);
    EXPECT_EQ(copy->Cols(), 3);
    EXPECT_EQ(copy->GetElement(1, 2), 5.5);
    EXPECT_FALSE(copy->IsModified());
}

// The id of TVector is kept in the stream, but its loader creates a plain TMatrix with one column.
// Code that reads a vector back must not cast it to TVector.
TEST_F(Streams, VectorIsWrittenAsVectorAndReadAsMatrix) {
    TVector v(4, "v");
    v.SetElement(2, 9);
    TMemoryStream stream;
    WriteObject(stream, v);
    EXPECT_EQ(stream.Bytes().substr(0, 2), Bytes<uint16_t>(259));
    auto read = Read(stream.Bytes());
    EXPECT_EQ(typeid(*read), typeid(TMatrix));
    auto& m = static_cast<TMatrix&>(*read);
    EXPECT_EQ(m.Rows(), 4);
    EXPECT_EQ(m.Cols(), 1);
    EXPECT_EQ(m.GetElement(2, 0), 9);
}

TEST_F(Streams, AnUnregisteredClassWritesNothing) {
    ClearStreamClassRegistry();
    RegisterStreamClass(257, typeid(TMatrix), TMatrix::LoadFromStream);
    TVector v(2, "v");
    TMemoryStream stream;
    try {
        WriteObject(stream, v);  // a base class's entry does not count
        FAIL() << "no error";
    } catch (const ERegisterError& e) {
        EXPECT_EQ(e.Message(), Cp1251("Класс не зарегистрирован."));
    }
    // The class is looked up before anything is written, so a failed write leaves no half record
    // in the stream.
    EXPECT_EQ(stream.Size(), 0u);
}

TEST_F(Streams, AnUnknownIdIsTheRegistrysError) {
    // The zeros behind the id are there so that the read fails because of the id and not for want
    // of data.
    for (uint16_t id : {0, 258, 260, 384, 65535})
        EXPECT_EQ(ErrorText(Bytes<uint16_t>(id) + std::string(40, '\0')),
                  Cp1251("Незарегистрированный объект в потоке."));
}

TEST_F(Streams, EveryTruncatedBodyIsAReadError) {
    TScalar s("name", 3);
    TMatrix m(2, 2, "m");
    m.Comment = "comment";
    // The casts give both elements of the list the same pointer type.
    for (TCustomClass* object : {static_cast<TCustomClass*>(&s), static_cast<TCustomClass*>(&m)}) {
        TMemoryStream stream;
        WriteObject(stream, *object);
        const std::string& whole = stream.Bytes();
        // Counted after the objects and the stream exist, so a difference at the end can only come
        // from the reads: a load that breaks off must free what it had already allocated.
        const std::size_t liveBlocks = LowLiveBlocks();
        for (std::size_t length = 0; length < whole.size(); ++length) {
            EXPECT_THROW(Read(whole.substr(0, length)), EReadError) << length;
            // With fewer than two bytes the id itself is incomplete, and only the exception class
            // is checked. From there on the message must match as well.
            if (length >= 2) {
                EXPECT_EQ(ErrorText(whole.substr(0, length)), StreamReadText()) << length;
            }
        }
        EXPECT_EQ(LowLiveBlocks(), liveBlocks);
        EXPECT_NO_THROW(Read(whole));
    }
}

TEST_F(Streams, ImpossibleMatrixDimensionsAreRefusedBeforeAllocating) {
    // A valid record up to the flags, so the dimensions appended below are the only thing that can
    // be wrong.
    const std::string head = Bytes<uint16_t>(257) + Bytes<int32_t>(0) + Short("m") + Short("") + Bytes<uint32_t>(0);
    const struct {
        int32_t Rows, Cols;
    } cases[] = {{0, 1},       {1, 0}, {-1, 1}, {1, -5}, {INT32_MIN, INT32_MIN}, {2147483647, 2147483647},
                 {1000, 1000}, {2, 2}};
    // The 24 bytes hold three doubles: 2x2 would need 32 and is refused, 3x1 fits exactly and
    // loads. Two negative dimensions have a positive product, so each has to be checked by itself,
    // and the byte count of the largest pair, about 2 to the 65th, does not fit into 64 bits.
    for (const auto& c : cases)
        EXPECT_EQ(ErrorText(head + Bytes(c.Rows) + Bytes(c.Cols) + std::string(24, '\0')), StreamReadText())
            << c.Rows << "x" << c.Cols;
    // A loaded matrix has no size check: only the stream must hold it.
    EXPECT_NO_THROW(Read(head + Bytes<int32_t>(3) + Bytes<int32_t>(1) + std::string(24, '\0')));
}

// With mfSparse set, a four-byte storage version stands between the flags and the dimensions. Even
// with the supported version 2-1.0 the body is refused with the ordinary read error.
TEST_F(Streams, ASparseBodyCannotBeRead) {
    const std::string body = Bytes<uint16_t>(257) + Bytes<int32_t>(0) + Short("m") + Short("") +
                             Bytes<uint32_t>(mfSparse) + Bytes<uint32_t>(0x02010000) + Bytes<int32_t>(1) +
                             Bytes<int32_t>(1) + std::string(16, '\0');
    EXPECT_EQ(ErrorText(body), StreamReadText());
}

TEST_F(Streams, ASparseBodyOfAnotherStorageVersionNamesBothVersions) {
    const std::string head =
        Bytes<uint16_t>(257) + Bytes<int32_t>(0) + Short("m") + Short("") + Bytes<uint32_t>(mfSparse);
    const std::string tail = Bytes<int32_t>(1) + Bytes<int32_t>(1) + std::string(16, '\0');
    // The version is packed as one byte, one byte and 16 bits: 0x03000007 is shown as 3-0.7. Only
    // the two upper bytes decide whether it is the own version, so 0x0201FFFF passes that test and
    // fails later with the read error.
    const struct {
        uint32_t Version;
        std::string Text;
    } cases[] = {
        {0x03000007, Cp1251("Не удается загрузить матрицу версии 3-0.7 в версию 2-1.0.")},
        {0x02020000, Cp1251("Не удается загрузить матрицу версии 2-2.0 в версию 2-1.0.")},
        {0x0201FFFF, StreamReadText()},  // the own version: only its elements are unknown
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorText(head + Bytes(c.Version) + tail), c.Text) << std::hex << c.Version;
    // Just two of the four version bytes are there, so this is a truncated stream and not a
    // foreign version.
    EXPECT_EQ(ErrorText(head + Bytes<uint16_t>(0x0300)), StreamReadText());
}

// Version 0 writes id, tag, name and value, 16 bytes here; version 1 adds the comment for 18 and
// version 2 the flags for 22, which is also the size for version 4.
TEST_F(Streams, OlderVersionsLeaveOutCommentAndFlags) {
    const struct {
        uint16_t Version;
        std::size_t Size;
    } cases[] = {{0, 2 + 4 + 2 + 8}, {1, 2 + 4 + 2 + 2 + 8}, {2, 2 + 4 + 2 + 2 + 4 + 8}, {4, 2 + 4 + 2 + 2 + 4 + 8}};
    for (const auto& c : cases) {
        // Stays in force for the read below as well. The record has no version field, so reader
        // and writer must agree on this variable.
        StreamVersion = c.Version;
        TScalar a("a", 4);
        a.Comment = "c";
        TMemoryStream stream;
        WriteObject(stream, a);
        EXPECT_EQ(stream.Size(), c.Size) << c.Version;
        auto read = Read(stream.Bytes());
        EXPECT_EQ(static_cast<TScalar&>(*read).Value, 4) << c.Version;
    }
}

TEST_F(Streams, EmptyListIsFourZeroBytesAndClearsTheMark) {
    TSSList list;
    // Adding and deleting an item leaves the list empty but marked, so there is a mark for saving
    // to clear. The four zero bytes are the item count.
    list.Add(new TScalar("x", 1));
    list.Delete(0);
    ASSERT_TRUE(list.IsModified());
    TMemoryStream stream;
    list.SaveToStream(stream);
    EXPECT_EQ(stream.Bytes(), std::string(4, '\0'));
    EXPECT_FALSE(list.IsModified());
}

TEST_F(Streams, ListOfMixedObjects) {
    TSSList list;
    auto* a = new TScalar("a", 1);
    list.Add(a);
    list.Add(new TMatrix(2, 2, "m"));
    list.Add(new TVector(3, "v"));
    TMemoryStream stream;
    list.SaveToStream(stream);
    EXPECT_FALSE(list.IsModified());
    // Saving has cleared the marks of the list and its items. Changing one item is enough to make
    // the list report a change again. The pointer stays valid because the list owns the scalar and
    // still holds it.
    a->SetValue(2);
    EXPECT_TRUE(list.IsModified());

    stream.SetPosition(0);
    ASSERT_EQ(stream.ReadValue<int32_t>(), 3);
    // The third name is TMatrix and not TVector, because a stored vector is loaded as a matrix.
    const char* classes[] = {typeid(TScalar).name(), typeid(TMatrix).name(), typeid(TMatrix).name()};
    for (const char* name : classes) {
        std::unique_ptr<TCustomClass> object(ReadObject(stream));
        EXPECT_STREQ(typeid(*object).name(), name);
    }
    EXPECT_EQ(stream.Remaining(), 0u);
}

TEST_F(Streams, AListWithAnUnregisteredItemFails) {
    ClearStreamClassRegistry();
    TSSList list;
    list.Add(new TScalar("a", 1));
    TMemoryStream stream;
    EXPECT_THROW(list.SaveToStream(stream), ERegisterError);
    // A save that fails must keep the mark, or the unsaved change would go unnoticed.
    EXPECT_TRUE(list.IsModified());
}

// Longer texts are cut to 255 characters, the most that the length byte can express.
// ReadShortString returns the number of characters, which is the stored size less that byte, and
// replaces the old contents of its destination.
TEST(ShortText, StoredAsLengthAndBytes) {
    const struct {
        std::string Text;
        std::string Stored;
    } cases[] = {
        {"", std::string(1, '\0')},
        {"abc",
         "\x03"
         "abc"},
        {std::string("\0\xFF", 2), std::string("\x02\0\xFF", 3)},
        {std::string(255, 'z'), "\xFF" + std::string(255, 'z')},
        {std::string(300, 'z'), "\xFF" + std::string(255, 'z')},
    };
    for (const auto& c : cases) {
        TMemoryStream stream;
        WriteShortString(stream, c.Text);
        EXPECT_EQ(stream.Bytes(), c.Stored);
        stream.SetPosition(0);
        std::string read = "old";
        EXPECT_EQ(ReadShortString(stream, read), static_cast<int>(c.Stored.size() - 1));
        EXPECT_EQ(read, c.Stored.substr(1));
    }
}

TEST(ShortText, EveryByteValueSurvives) {
    std::string text;
    // The values 0 to 254 fill the longest possible text; the byte 255 is covered by the table in
    // StoredAsLengthAndBytes.
    for (int c = 0; c < 255; ++c) text += static_cast<char>(c);
    TMemoryStream stream;
    WriteShortString(stream, text);
    stream.SetPosition(0);
    std::string read;
    ReadShortString(stream, read);
    EXPECT_EQ(read, text);
}

TEST(ShortText, ATruncatedTextIsAReadErrorAndKeepsTheDestination) {
    // The first stream has no length byte at all; the second promises five characters and holds
    // three. In both cases the destination keeps its old text.
    for (const std::string& bytes : {std::string(), std::string("\x05"
                                                                "abc")}) {
        TMemoryStream stream(bytes);
        std::string read = "old";
        EXPECT_THROW(ReadShortString(stream, read), EReadError);
        EXPECT_EQ(read, "old");
    }
}

TEST(MemoryStream, ReadsWhatIsThereAndGrowsOnWrite) {
    TMemoryStream stream("abc");
    char buffer[8] = {};
    // Asking for more than is left is no error: Read returns the number of bytes it delivered, and
    // 0 at the end. The buffer starts zeroed, so the three characters are NUL-terminated for the
    // comparison.
    EXPECT_EQ(stream.Read(buffer, 8), 3u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(stream.Read(buffer, 1), 0u);
    stream.SetPosition(1);
    // Writing at position 1 replaces the b and c and adds one byte at the end.
    stream.WriteBuffer("XYZ", 3);
    EXPECT_EQ(stream.Bytes(), "aXYZ");
    EXPECT_EQ(stream.Remaining(), 0u);
    // A position past the end is cut back to the size, here 4.
    stream.SetPosition(100);
    EXPECT_EQ(stream.Position(), 4u);
}

}  // namespace
