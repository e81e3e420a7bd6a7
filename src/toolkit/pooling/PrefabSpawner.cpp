#include "toolkit/pooling/PrefabSpawner.h"

#include <vector>

namespace gr::detail {

void RecursiveSpawnFrom(GameObject* root) {
    if (root == nullptr) return;
    if (PrefabSpawner* own = root->GetComponent<PrefabSpawner>()) own->Spawn();
    // Spawning replaces subtrees: spawners listed now may be gone or parked by the time their turn comes.
    std::vector<Ref<PrefabSpawner>> below;
    for (PrefabSpawner* spawner : root->GetComponentsInChildren<PrefabSpawner>(false)) {
        if (spawner->gameObject() != root) below.emplace_back(spawner);
    }
    for (const Ref<PrefabSpawner>& spawner : below) {
        if (spawner && spawner->gameObject()->activeInHierarchy()) RecursiveSpawnFrom(spawner->gameObject());
    }
}

}  // namespace gr::detail
