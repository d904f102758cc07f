#pragma once
// Finding elements of the parts of an xlsx file by their local names, so that
// files that write a namespace prefix ("x:row") read the same as those that
// do not ("row").

#include <pugixml.hpp>

#include <cstring>

namespace voran::xlsx {

inline const char* localName(const pugi::xml_node& node)
{
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

inline bool is(const pugi::xml_node& node, const char* name)
{
    return node.type() == pugi::node_element && std::strcmp(localName(node), name) == 0;
}

// The first child element of that local name; an empty node when none.
inline pugi::xml_node child(const pugi::xml_node& node, const char* name)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (is(c, name))
            return c;
    return {};
}

}  // namespace voran::xlsx
