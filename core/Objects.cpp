/*
 * Gives persistent objects a layered stream form and keeps lists that own them. The object
 * classes' SaveToStream methods call their base first, so a body starts with the tag and then the
 * name, the order in which the loading constructors read. Saving an object clears its modified
 * flag, and TSSList reports a change when its own flag or an item's is set.
 */
#include "core/Objects.h"

#include "core/ShortText.h"
#include "core/StreamRegistry.h"
#include "core/Texts.h"
#include "platform/Exceptions.h"

TCustomClass::TCustomClass(TStream& stream) : Tag(stream.ReadValue<int32_t>()) {}

void TCustomClass::SaveToStream(TStream& stream) { stream.WriteValue(Tag); }

void TModifiedClass::SaveToStream(TStream& stream) {
    Modified = false;
    TCustomClass::SaveToStream(stream);
}

TNameClass::TNameClass(std::string name) : FName(CutTo255(std::move(name))) {}

TNameClass::TNameClass(TStream& stream) : TModifiedClass(stream) { ReadShortString(stream, FName); }

void TNameClass::SetName(std::string name) {
    FName = CutTo255(std::move(name));
    Modified = true;
}

void TNameClass::SaveToStream(TStream& stream) {
    TModifiedClass::SaveToStream(stream);
    WriteShortString(stream, FName);
}

void TList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) throw EListError(ListIndexText(index));
}

TSSList::~TSSList() { Clear(); }

TModifiedClass* TSSList::Items(int index) const {
    CheckIndex(index);
    return FItems[index];
}

void TSSList::Add(TModifiedClass* item) {
    FItems.push_back(item);
    FModified = true;
}

void TSSList::Delete(int index) {
    CheckIndex(index);
    // The pointer leaves the vector before the object is destroyed, so the list never holds a dead
    // item.
    TModifiedClass* item = FItems[index];
    FItems.erase(FItems.begin() + index);
    delete item;
    FModified = true;
}

// Destroys the item too, and returns the index it had, or -1 when it is not in the list.
int TSSList::Remove(TModifiedClass* item) {
    for (int i = 0; i < Count(); ++i) {
        if (FItems[i] == item) {
            Delete(i);
            return i;
        }
    }
    return -1;
}

void TSSList::Clear() {
    std::vector<TModifiedClass*> items;
    // With the list emptied first, an item's destructor that looks at it finds no deleted
    // neighbours.
    items.swap(FItems);
    for (TModifiedClass* item : items) delete item;
}

bool TSSList::IsModified() const {
    if (FModified) return true;
    for (const TModifiedClass* item : FItems)
        if (item->IsModified()) return true;
    return false;
}

void TSSList::SaveToStream(TStream& stream) {
    stream.WriteValue(static_cast<int32_t>(Count()));
    for (TModifiedClass* item : FItems) WriteObject(stream, *item);
    // An exception while writing skips this, so a set flag survives a failed save.
    FModified = false;
}
