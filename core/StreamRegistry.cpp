/*
 * Keeps one process-wide table of class ids and searches it in both directions: writing finds the
 * entry by the object's class, reading by the id taken from the stream. A class therefore has to
 * be registered before its objects are written or read.
 */
#include "core/StreamRegistry.h"

#include <algorithm>
#include <typeinfo>

#include "core/Texts.h"
#include "platform/Exceptions.h"

namespace {

// Built on the first call, so it is ready even for registrations made while other static objects
// are being initialized.
std::vector<StreamClassEntry>& Registry() {
    static std::vector<StreamClassEntry> registry;
    return registry;
}

}  // namespace

void WriteToStream(TStream& stream, TCustomClass& object) { object.SaveToStream(stream); }

void RegisterStreamClass(uint16_t id, std::type_index objectClass, TStreamReader reader, TStreamWriter writer) {
    // Only the id has to be unique. A class entered under two ids is written with the earlier one,
    // while both can be read.
    if (FindStreamClass(id)) throw ERegisterError(ClassRegisteredTwiceText(id));
    Registry().push_back({id, objectClass, reader, writer});
}

const StreamClassEntry* FindStreamClass(uint16_t id) {
    const auto& registry = Registry();
    const auto entry =
        std::find_if(registry.begin(), registry.end(), [id](const StreamClassEntry& e) { return e.Id == id; });
    // Points into the vector, so the result is good only until the next registration or clearing.
    return entry == registry.end() ? nullptr : &*entry;
}

const std::vector<StreamClassEntry>& StreamClassRegistry() { return Registry(); }

void ClearStreamClassRegistry() { Registry().clear(); }

void WriteObject(TStream& stream, TCustomClass& object) {
    const auto& registry = Registry();
    // Through a reference to a polymorphic object typeid gives the run-time class, so an object of
    // a derived class does not match its base's entry.
    const std::type_index objectClass(typeid(object));
    const auto entry = std::find_if(registry.begin(), registry.end(),
                                    [&](const StreamClassEntry& e) { return e.Class == objectClass; });
    if (entry == registry.end()) throw ERegisterError(ClassNotRegisteredText());
    stream.WriteValue(entry->Id);
    entry->Writer(stream, object);
}

TCustomClass* ReadObject(TStream& stream) {
    // The two id bytes are consumed even when the id proves unknown.
    const StreamClassEntry* entry = FindStreamClass(stream.ReadValue<uint16_t>());
    if (!entry) throw ERegisterError(UnregisteredObjectText());
    return entry->Reader(stream);
}
