/*
 * Builds the set of callbacks through which definitions reach files and template names, once over
 * a plain folder and once over the engine's resources. Both variants fill the same five callbacks,
 * so a loader runs unchanged on either. A picture counts as readable when its bytes load and its
 * image header parses; the pixels are not decoded here.
 */
#include "core/CoreTemplates.h"
#include "core/DefinitionsLoader.h"
#include "platform/engine/ImageHeader.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TemplateRegistry.h"
#include "platform/engine/TextFile.h"

namespace gr {

DefinitionsEnvironment DefinitionsEnvironment::ForDataDir(const std::filesystem::path& dataDir) {
    DefinitionsEnvironment env;
    // The lambdas hold their own copy of dataDir, so the environment may outlive the argument.
    env.readText = [dataDir](const std::string& rel) { return TextFile::Read(dataDir / rel); };
    env.templateExists = [](std::string_view name) { return CoreTemplates::Contains(name); };
    env.pictureExists = [dataDir](const std::string& rel) {
        std::error_code ec;
        // With the error_code overload a file system error counts as a missing picture instead of
        // throwing.
        return std::filesystem::is_regular_file(dataDir / rel, ec);
    };
    env.pictureReadable = [dataDir](const std::string& rel) {
        const std::optional<std::string> bytes = TextFile::Read(dataDir / rel);
        return bytes && ReadImageHeader(*bytes).has_value();
    };
    env.fileName = [dataDir](const std::string& rel) { return (dataDir / rel).string(); };
    return env;
}

DefinitionsEnvironment DefinitionsEnvironment::FromResources(const TemplateRegistry* registry) {
    DefinitionsEnvironment env;
    env.readText = [](const std::string& rel) { return Resources::ReadText(rel); };
    if (registry) {
        // Only the pointer is captured: the registry must outlive the environment.
        env.templateExists = [registry](std::string_view name) { return registry->Has(name); };
    } else {
        env.templateExists = [](std::string_view name) { return CoreTemplates::Contains(name); };
    }
    env.pictureExists = [](const std::string& rel) { return Resources::Exists(rel); };
    env.pictureReadable = [](const std::string& rel) {
        const std::optional<std::string> bytes = Resources::ReadText(rel);
        return bytes && ReadImageHeader(*bytes).has_value();
    };
    env.fileName = [](const std::string& rel) { return Resources::FullPath(rel); };
    return env;
}

}  // namespace gr
