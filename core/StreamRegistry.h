#pragma once
// Objects of mixed classes in one stream: every body is preceded by a 16-bit
// class id, and the registry maps ids to the classes that read and write them.

#include <cstdint>
#include <typeindex>
#include <vector>

#include "core/Objects.h"
#include "core/Stream.h"

// Creates a new object from the body at the stream's position (class-level LoadFromStream).
using TStreamReader = TCustomClass* (*)(TStream& stream);
// Writes the body of an object of exactly the entry's class (class-level WriteToStream).
using TStreamWriter = void (*)(TStream& stream, TCustomClass& object);

struct StreamClassEntry {
    uint16_t Id;
    std::type_index Class;  // the class whose objects this entry writes
    TStreamReader Reader;
    TStreamWriter Writer;
};

// The body format version every class reads and writes.
inline uint16_t StreamVersion = 4;

// The default writer: the object's own SaveToStream.
void WriteToStream(TStream& stream, TCustomClass& object);

// ERegisterError "Класс [id] уже зарегистрирован." when the id has an entry;
// the registry is then unchanged.
void RegisterStreamClass(uint16_t id, std::type_index objectClass, TStreamReader reader,
                         TStreamWriter writer = WriteToStream);
// The first entry with the id in registration order, or none.
const StreamClassEntry* FindStreamClass(uint16_t id);
// The entries in registration order.
const std::vector<StreamClassEntry>& StreamClassRegistry();
// Frees every entry (shut-down).
void ClearStreamClassRegistry();

// The class id, then the body; ERegisterError when the object's exact class has
// no entry, and then nothing is written.
void WriteObject(TStream& stream, TCustomClass& object);
// A new object owned by the caller. ERegisterError for an unknown id,
// EReadError for a body the stream does not hold in full.
TCustomClass* ReadObject(TStream& stream);
