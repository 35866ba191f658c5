#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
class xml_document;
}  // namespace pugi

namespace engine {

// A read-only view of one element of a parsed document; empty when a look-up found nothing.
// Valid while its document lives.
class XmlElement {
public:
    XmlElement() = default;
    explicit operator bool() const { return node_ != nullptr; }
    std::string name() const;
    // The value of the first child node (the text of <a>text</a>); "" when there is none.
    std::string firstChildText() const;
    std::vector<XmlElement> childElements() const;
    // The first element named `name` among the descendants, in document order.
    XmlElement FindFirst(std::string_view name) const;

private:
    friend class XmlDocument;
    explicit XmlElement(pugi::xml_node_struct* node) : node_(node) {}
    pugi::xml_node_struct* node_ = nullptr;
};

// A parsed XML text (outside input: no entities from outside, no network, size-limited).
class XmlDocument {
public:
    static constexpr std::size_t kMaxBytes = 1u << 20;

    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    // None, with the reason in `error`, on malformed or oversized text.
    static std::optional<XmlDocument> Parse(std::string_view text, std::string* error = nullptr);
    // The first element named `name` anywhere in the document, in document order.
    XmlElement FindFirst(std::string_view name) const;

private:
    XmlDocument();
    std::unique_ptr<pugi::xml_document> doc_;
};

}  // namespace engine
