/*
 * Reads the country code out of a geocoding answer in XML. It walks the components of the first
 * result, and the first one typed "country" decides; failures of any kind give an empty string, on
 * which FindLocation leaves the stored code alone.
 */
#include "game/online/GetCountryPlayer.h"

#include "engine/platform/Xml.h"

#include <algorithm>
#include <cctype>

std::string GetCountryPlayer::CountryFromGeocoding(std::string_view xml) {
    std::optional<engine::XmlDocument> document = engine::XmlDocument::Parse(xml);
    if (!document) return "";
    if (document->FindFirst("status").firstChildText() != "OK") return "";
    const engine::XmlElement result = document->FindFirst("result");
    for (const engine::XmlElement& component : result.childElements()) {
        if (component.name() != "address_component") continue;
        // Both are reset for each component and judged after all its parts are read, because the
        // name and the types may come in either order.
        std::string shortName;
        bool country = false;
        for (const engine::XmlElement& part : component.childElements()) {
            if (part.name() == "short_name") shortName = part.firstChildText();
            if (part.name() == "type" && part.firstChildText() == "country") country = true;
        }
        if (!country) continue;
        // Country codes are two or three letters; anything else would be refused by the server.
        const bool letters =
            shortName.size() >= 2 && shortName.size() <= 3 &&
            std::all_of(shortName.begin(), shortName.end(), [](unsigned char c) { return std::isalpha(c); });
        // "US" is returned as it stands, while "Germany" gives an empty string; later components
        // are not tried.
        return letters ? shortName : "";
    }
    return "";
}
