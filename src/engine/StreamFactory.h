#pragma once
// The last step of the node and path factories: an object created empty from the class
// name found in a room data stream reads its fields, and the reader reports why when that
// fails. Only Node.cpp and Path.cpp use it.
#include <memory>
#include <string_view>

#include "engine/Node.h"
#include "engine/ValueStream.h"
#include "services/Format.h"

// `created` is the empty object of class `className`, none when the class is unknown;
// `kind` names such objects in the failure messages ("node", "path"). Returns the object
// read, or none with the reader failed.
template <class T>
std::unique_ptr<T> ReadCreatedFromStream(std::unique_ptr<T> created, std::string_view kind, std::string_view className,
                                         TValueReader &reader, TStreamContext &context)
{
    if (!created) {
        reader.Fail(Format("\"%s\" is not a %s class", className, kind));
        return nullptr;
    }
    if (!created->ReadFromStream(reader, context) || !reader.Ok()) {
        if (reader.Ok())
            reader.Fail(Format("%s %s could not be read", kind, created->Name));
        return nullptr;
    }
    return created;
}
