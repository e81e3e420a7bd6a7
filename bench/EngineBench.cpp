// Engine frame costs: many updating components, many waiting routines, template churn, sphere contacts.
// Each iteration is one frame (Scene::Tick at 1/60 s) unless said otherwise.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/SphereCollider.h"

namespace gr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Spinner : public Component {
public:
    void Update() override {
        angle += speed * Time::deltaTime();
        if (angle > 360.0f) angle -= 360.0f;
    }
    float angle = 0.0f;
    float speed = 90.0f;
};

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    Scene scene;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) scene.CreateObject("Spinner")->AddComponent<Spinner>();
    scene.Tick(kFrame);  // Start everything
    for (auto _ : state) scene.Tick(kFrame);
    state.counters["components"] = count;
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

Routine WaitLong(float seconds) {
    for (;;) co_await Wait::Seconds(seconds);
}

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    Scene scene;
    const int count = static_cast<int>(state.range(0));
    GameObject* host = scene.CreateObject("Host");
    auto* owner = host->AddComponent<Spinner>();
    for (int i = 0; i < count; ++i) owner->StartRoutine(WaitLong(1000.0f + static_cast<float>(i)));
    for (auto _ : state) scene.Tick(kFrame);
    state.counters["routines"] = scene.RunningRoutineCount();
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

Routine EveryFrame(int* counter) {
    for (;;) {
        co_await Wait::NextFrame();
        ++*counter;
    }
}

void BM_FrameWithRoutinesResumedEachFrame(benchmark::State& state) {
    Scene scene;
    const int count = static_cast<int>(state.range(0));
    int counter = 0;
    for (int i = 0; i < count; ++i) scene.StartRoutine(EveryFrame(&counter));
    for (auto _ : state) scene.Tick(kFrame);
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_FrameWithRoutinesResumedEachFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A small template like the game's effects: a root with a collider and a behaviour, and a child.
void RegisterCoin(Scene& scene) {
    scene.templates().Register("Coin", [](Scene& s, Transform* parent) {
        GameObject* coin = s.CreateObject("Coin", parent);
        coin->AddComponent<SphereCollider>(0.5f, true);
        coin->AddComponent<Spinner>();
        s.CreateObject("Mesh", coin->transform());
        return coin;
    });
}

void BM_InstantiateAndDestroyFromTemplate(benchmark::State& state) {
    Scene scene;
    RegisterCoin(scene);
    Transform* container = scene.CreateObject("Container")->transform();
    const int count = static_cast<int>(state.range(0));
    std::vector<GameObject*> made(static_cast<size_t>(count));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            GameObject* coin = scene.templates().Instantiate("Coin", container);
            coin->transform()->SetLocalPosition(
                {2.0f * static_cast<float>(i), 0.0f, 0.0f});  // apart, as on a globe
            made[static_cast<size_t>(i)] = coin;
        }
        for (GameObject* go : made) Object::Destroy(go);
        scene.Tick(kFrame);  // the destructions happen at the end of this frame
    }
    state.counters["objects"] = scene.ObjectCount();
}
BENCHMARK(BM_InstantiateAndDestroyFromTemplate)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One fixed step of contact detection among moving spheres scattered over a globe-sized shell.
void BM_ContactStep(benchmark::State& state) {
    Scene scene;
    const int count = static_cast<int>(state.range(0));
    std::vector<Transform*> movers;
    for (int i = 0; i < count; ++i) {
        GameObject* go = scene.CreateObject("Ball");
        const float a = static_cast<float>(i) * 2.399963f;  // golden angle spiral
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float r = std::sqrt(1.0f - y * y);
        go->transform()->SetPosition(glm::vec3(std::cos(a) * r, y, std::sin(a) * r) * 10.0f);
        go->AddComponent<SphereCollider>(0.6f, i % 4 == 0);
        movers.push_back(go->transform());
    }
    int frame = 0;
    for (auto _ : state) {
        // Nudge every sphere so pairs keep entering and leaving.
        const float offset = (frame++ % 2 == 0) ? 0.3f : -0.3f;
        for (Transform* t : movers) t->SetLocalPosition(t->localPosition() + glm::vec3(offset, 0.0f, 0.0f));
        scene.Tick(Time::fixedDeltaTime());
    }
    state.counters["colliders"] = scene.ActiveColliderCount();
}
BENCHMARK(BM_ContactStep)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gr
