#pragma once

#include "engine/base/JsonFields.h"

namespace ng {

class Node;

// The fields of one layout widget or scene node: the typed reads of JsonFields and the node
// properties both kinds of file share.
class JsonProperties : public JsonFields {
public:
    using JsonFields::JsonFields;

    // name, tag, position, anchor, scale, rotation, z, visible, opacity and colour; keys not
    // given leave the node as it is.
    void applyNodeProperties(Node& node) const;
};

}  // namespace ng
