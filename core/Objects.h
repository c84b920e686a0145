#pragma once
// The root of the system's object classes and the owning list that holds them.

#include <cstdint>
#include <string>
#include <vector>

class TStream;

// Stand-in for the toolkit's persistent base: nothing of it is used but the
// virtual destructor.
class TPersistent {
public:
    virtual ~TPersistent() = default;
};

// Each class below reads its fields from a stream in its constructor (the
// derived classes' LoadFromStream build on it) and writes them in SaveToStream,
// base fields first.
class TCustomClass : public TPersistent {
public:
    TCustomClass() = default;
    explicit TCustomClass(TStream& stream);

    int32_t Tag = 0;

    virtual void SaveToStream(TStream& stream);
};

class TModifiedClass : public TCustomClass {
public:
    TModifiedClass() = default;
    explicit TModifiedClass(TStream& stream) : TCustomClass(stream) {}

    // The object changed since it was created, loaded or saved.
    bool Modified = false;

    void SaveToStream(TStream& stream) override;
    virtual bool IsModified() const { return Modified; }
};

class TNameClass : public TModifiedClass {
public:
    explicit TNameClass(std::string name = {});
    explicit TNameClass(TStream& stream);

    const std::string& Name() const { return FName; }
    // Replaces the name (cut to 255 characters) and marks the object modified.
    void SetName(std::string name);

    void SaveToStream(TStream& stream) override;

private:
    std::string FName;
};

// Stand-in for the toolkit's list of references: a growing list with an index error.
class TList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }

protected:
    void CheckIndex(int index) const;  // EListError outside 0 .. Count - 1
    std::vector<TModifiedClass*> FItems;
};

// An ordered list that owns its items.
class TSSList : public TList {
public:
    TSSList() = default;
    TSSList(const TSSList&) = delete;
    TSSList& operator=(const TSSList&) = delete;
    virtual ~TSSList();

    TModifiedClass* Items(int index) const;
    void Add(TModifiedClass* item);
    void Delete(int index);
    // Frees the item and returns its former index; -1 (nothing freed) when it is not in the list.
    int Remove(TModifiedClass* item);
    void Clear();

    virtual bool IsModified() const;
    // Count, then every item with its class id; clears the list's mark.
    virtual void SaveToStream(TStream& stream);

private:
    bool FModified = false;
};

// Frees the object the reference holds, if any, and clears the reference.
template <class T>
void ReleaseObject(T*& reference) {
    delete reference;
    reference = nullptr;
}

// Names and other short texts of the objects hold at most 255 characters.
inline std::string CutTo255(std::string text) {
    if (text.size() > 255) text.resize(255);
    return text;
}
