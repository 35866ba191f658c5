/*
 * Wraps pugixml so that callers deal only with XmlDocument and XmlElement. Parse checks the size,
 * then builds a node tree that the returned document owns; FindFirst and childElements hand out
 * elements that are bare pointers into that tree. An empty element answers with empty results, so
 * look-ups can be chained without a check after each one.
 */
#include "engine/platform/Xml.h"

#include <pugixml.hpp>

namespace engine {

namespace {

pugi::xml_node Node(pugi::xml_node_struct* node) { return pugi::xml_node(node); }

pugi::xml_node FindElement(pugi::xml_node root, std::string_view name) {
    return root.find_node([name](pugi::xml_node n) { return n.type() == pugi::node_element && name == n.name(); });
}

}  // namespace

std::string XmlElement::name() const { return node_ ? Node(node_).name() : ""; }

std::string XmlElement::firstChildText() const { return node_ ? Node(node_).first_child().value() : ""; }

std::vector<XmlElement> XmlElement::childElements() const {
    std::vector<XmlElement> children;
    if (!node_) return children;
    // Text between the tags is a child node too, so only elements are kept.
    for (pugi::xml_node child : Node(node_).children())
        if (child.type() == pugi::node_element) children.push_back(XmlElement(child.internal_object()));
    return children;
}

XmlElement XmlElement::FindFirst(std::string_view name) const {
    if (!node_) return {};
    return XmlElement(FindElement(Node(node_), name).internal_object());
}

XmlDocument::XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {}
// Defaulted here, where pugi::xml_document is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text, std::string* error) {
    if (text.size() > kMaxBytes) {
        if (error) *error = "larger than " + std::to_string(kMaxBytes) + " bytes";
        return std::nullopt;
    }
    XmlDocument document;
    // pugixml never resolves external entities or fetches anything; the default keeps it so.
    pugi::xml_parse_result result = document.doc_->load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!result) {
        if (error) *error = std::string(result.description()) + " at byte " + std::to_string(result.offset);
        return std::nullopt;
    }
    // Moving the document moves only the pointer; the nodes stay where they are.
    return document;
}

XmlElement XmlDocument::FindFirst(std::string_view name) const {
    return XmlElement(FindElement(*doc_, name).internal_object());
}

}  // namespace engine
