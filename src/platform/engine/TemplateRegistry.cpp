/*
 * Keeps named builder functions in registration order and runs them to create object trees in a
 * scene. Lookups scan the list by name, and entries are overwritten in place or appended, so a
 * template's position, and with it the id, stays fixed. Instantiate finds the entry, runs its
 * builder and stamps the root with the template name.
 */
#include "platform/engine/TemplateRegistry.h"

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace gr {

void TemplateRegistry::Register(std::string name, TemplateBuilder builder) {
    for (auto& entry : entries)
        if (entry.name == name) {
            entry.builder = std::move(builder);
            return;
        }
    entries.push_back({std::move(name), std::move(builder)});
}

const TemplateRegistry::Entry* TemplateRegistry::FindEntry(std::string_view name) const {
    for (const auto& entry : entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

bool TemplateRegistry::Has(std::string_view name) const {
    return FindEntry(name) != nullptr;
}

std::vector<std::string> TemplateRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const auto& entry : entries) names.push_back(entry.name);
    return names;
}

int TemplateRegistry::IdOf(std::string_view name) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name) return static_cast<int>(i) + 1;
    return -1;
}

GameObject* TemplateRegistry::Instantiate(std::string_view name, Transform* parent, bool startActive) const {
    const Entry* entry = FindEntry(name);
    // An entry holding an empty std::function counts as unknown, since calling it would throw.
    if (!entry || !entry->builder) {
        Log::Error("Unknown template {0}", name);
        return nullptr;
    }
    GameObject* holder = nullptr;
    if (!startActive) {
        // Built inside an inactive holder so nothing in it wakes up, then moved out already inactive.
        holder = scene.CreateObject("TemplateHolder", parent);
        holder->SetActive(false);
    }
    GameObject* root = entry->builder(scene, holder ? holder->transform() : parent);
    if (!root) {
        Log::Error("Template {0} built nothing", name);
        if (holder) Object::DestroyImmediate(holder);
        return nullptr;
    }
    root->SetTemplateName(std::string(name));
    if (holder) {
        // The root needs its own inactive flag before it leaves the holder, which until now kept
        // it inactive.
        root->SetActive(false);
        // Passing false keeps the local pose the builder set.
        root->transform()->SetParent(parent, false);
        Object::DestroyImmediate(holder);
    }
    return root;
}

}  // namespace gr
