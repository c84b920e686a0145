#include "core/Objects.h"

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

TNameClass::TNameClass(std::string name) : FName(CutTo255(std::move(name))) {}

void TNameClass::SetName(std::string name) {
    FName = CutTo255(std::move(name));
    Modified = true;
}

void TList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EListError(Cp1251("Индекс списка вне допустимого диапазона (") + std::to_string(index) + ").");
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
    TModifiedClass* item = FItems[index];
    FItems.erase(FItems.begin() + index);
    delete item;
    FModified = true;
}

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
    items.swap(FItems);
    for (TModifiedClass* item : items) delete item;
}

bool TSSList::IsModified() const {
    if (FModified) return true;
    for (const TModifiedClass* item : FItems)
        if (item->IsModified()) return true;
    return false;
}
