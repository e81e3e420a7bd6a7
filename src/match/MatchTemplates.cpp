/*
 * Builds in code the object trees that a match creates by name, and registers one builder for each
 * name. The target, contestants, soldiers, arrows, flags, pickups and loot share one layout from
 * MakeMarker: a root at the globe's centre and a visual at its surface, so turning the root slides
 * the visual over the globe. MakeCharacter and AddTrails then hang figures and trails on that
 * frame, and each builder wires its components to each other before returning the root.
 * RegisterMatchTemplates is the only entry point; it hands the registry functions, so a new kind
 * of object needs both a builder and a line there.
 */
#include "match/MatchTemplates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "actors/camera/Billboard.h"
#include "actors/contestants/ArmyCharac.h"
#include "actors/contestants/Character.h"
#include "actors/contestants/CharacterPose.h"
#include "actors/contestants/Player.h"
#include "actors/globe/Earth.h"
#include "actors/globe/Flag.h"
#include "actors/globe/FlagWave.h"
#include "actors/globe/GeoTargetMarker.h"
#include "actors/globe/ParticlesWorldLocal.h"
#include "actors/globe/TrailRendererLocal.h"
#include "actors/pickups/Pickup.h"
#include "actors/pickups/PickupCatcher.h"
#include "actors/pickups/Radar.h"
#include "core/CoreTemplates.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioClips.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/TemplateRegistry.h"
#include "toolkit/pooling/DelayedDestroy.h"
#include "toolkit/pooling/FX.h"
#include "toolkit/pooling/PooledObject.h"

namespace gr {

namespace {

// Sizes in globe radii: one degree of arc is about 0.0175.
constexpr float kCharacterRadius = 0.02f;  // two characters touch about 2.3 degrees apart
// A contestant at its default size, radius 0.02, reaches a pickup when their centres are about
// 0.045 apart, some 2.6 degrees of arc.
constexpr float kPickupRadius = 0.025f;
constexpr int kRadarBars = 5;
// Figures, their sign and gauge are drawn this much bigger than their touch size, to read on a phone.
constexpr float kFigureLook = 1.8f;

// Makes a new material at each call, so changing the colour of one object leaves the others built
// with the same name as they were.
std::shared_ptr<Material> MakeMaterial(const std::string& name, glm::vec4 color = glm::vec4(1.0f)) {
    auto material = std::make_shared<Material>();
    material->name = name;
    material->color = color;
    return material;
}

// The mesh name also names the material, so one string selects both.
MeshRenderer* AddMesh(GameObject* go, const std::string& mesh, glm::vec4 color = glm::vec4(1.0f)) {
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->material = MakeMaterial(mesh, color);
    return renderer;
}

Animator* AddAnimator(GameObject* go,
                      std::initializer_list<std::pair<const char*, AnimatorParameterType>> params) {
    auto* animator = go->AddComponent<Animator>();
    for (const auto& [name, type] : params) animator->AddParameter(name, type);
    return animator;
}

// Speed is zero here, so particles stay where they are born unless the caller sets startSpeed
// afterwards. With a rate of zero the system emits nothing by itself: the caller must add a burst,
// or another component must emit through it.
ParticleSystem* AddParticles(GameObject* go, int maxParticles, float lifetime, float rate, bool playOnAwake) {
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->maxParticles = maxParticles;
    ps->startLifetime = lifetime;
    ps->rateOverTime = rate;
    ps->startSpeed = 0.0f;
    ps->startSize = 0.01f;
    ps->duration = 1.0f;
    ps->playOnAwake = playOnAwake;
    return ps;
}

// Marker root at the globe's centre with its visual at the surface (the spot is on the marker's -Z).
GeoTargetMarker* MakeMarker(Scene& scene, Transform* parent, const std::string& name, GameObject*& visual) {
    // Callers get both ends of the frame: the marker on the root as the result, and the surface
    // object through the out parameter. What must travel over the globe goes under the visual;
    // what should stay at the centre goes under the root.
    GameObject* root = scene.CreateObject(name, parent);
    auto* marker = root->AddComponent<GeoTargetMarker>();
    visual = scene.CreateObject("Visual", root->transform());
    visual->transform()->SetLocalPosition(glm::vec3(0.0f, 0.0f, -kMatchEarthRadius));
    marker->visual = visual;
    return marker;
}

// The figure on a marker. With a collider it touches other characters and catches pickups.
Character* MakeCharacter(Scene& scene, Transform* visual, const std::string& mesh, bool touches,
                         float scale) {
    GameObject* go = scene.CreateObject("Character", visual);
    auto* character = go->AddComponent<Character>();
    // The mesh is on a child so that the pose can bob and turn it without touching the character's own
    // facing and scale.
    GameObject* bodyGo = scene.CreateObject("Body", go->transform());
    auto* body = bodyGo->AddComponent<SkinnedMeshRenderer>();
    body->mesh = mesh;
    body->material = MakeMaterial(mesh);
    // Reference and renderer hold the same material object here, so a change made to it in place
    // shows through both. The flag, by contrast, gets two separate ones.
    character->referenceMaterial = body->material;
    character->skinnedMeshRenderer = body;
    character->animator = AddAnimator(go, {{"Speed", AnimatorParameterType::Float},
                                           {"SpeedRatio", AnimatorParameterType::Float},
                                           {"Validated", AnimatorParameterType::Bool},
                                           {"Win", AnimatorParameterType::Trigger},
                                           {"Eject", AnimatorParameterType::Trigger},
                                           {"IsAttacking", AnimatorParameterType::Bool}});
    auto* pose = go->AddComponent<CharacterPose>();
    pose->animator = character->animator;
    pose->character = character;
    pose->body = bodyGo->transform();
    // The enlargement goes to the body through the pose. On the character's own transform it would
    // be mixed with the fire and giant scales and with the collider's size.
    pose->bodyScale = kFigureLook;
    character->maxSpeedForAnim = 0.5f;
    // Everything here is a multiple of the starting scale, so small figures grow in the same
    // proportion as large ones. A contestant built at 1.0 gets 1.3 on fire and 2.0 as a giant; a
    // soldier built at 0.5 gets 0.65 and 1.0.
    character->defaultScale = scale;
    character->fireScale = scale * 1.3f;
    character->giantScale = scale * 2.0f;
    character->scaleSpeed = scale * 2.0f;
    go->transform()->SetLocalScale(glm::vec3(scale));
    // The radius is local to an object scaled by the same factor, so dividing cancels it out: at a
    // scale of 0.5 the local radius would be 0.04, still 0.02 on the globe. The scale must
    // therefore not be zero.
    if (touches) go->AddComponent<SphereCollider>(kCharacterRadius / scale, false);
    return character;
}

// Trail of particles and a line left on the globe behind a marker's visual.
void AddTrails(Scene& scene, GeoTargetMarker& marker, Transform* follow, int maxParticles) {
    // Both trail objects hang from the marker's root, not from the moving visual, which they are
    // given separately as the transform to follow. The particle system has no rate and no burst,
    // so it emits nothing unless ParticlesWorldLocal makes it.
    GameObject* particlesGo = scene.CreateObject("TrailParticles", marker.transform());
    auto* particles = particlesGo->AddComponent<ParticlesWorldLocal>();
    particles->objToFollow = follow;
    particles->objToReparent = marker.transform();
    particles->particleSystem = AddParticles(particlesGo, maxParticles, 1.5f, 0.0f, true);
    particles->delta = 0.02f;
    marker.particles = particles;

    GameObject* lineGo = scene.CreateObject("TrailLine", marker.transform());
    auto* line = lineGo->AddComponent<LineRenderer>();
    line->width = 0.005f;
    auto* trail = lineGo->AddComponent<TrailRendererLocal>();
    trail->objToFollow = follow;
    trail->objToReparent = marker.transform();
    trail->line = line;
    // Step and position limit together bound the line: 60 positions at 0.02 make about 1.2 globe
    // radii, near 69 degrees of arc. Changing one without the other changes the length of the
    // trail.
    trail->distIncrement = 0.02f;
    trail->limitTrailLength = true;
    trail->maxPositions = 60;
    marker.trailRenderer = trail;
}

GameObject* BuildEarth(Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject(std::string(CoreTemplates::Earth), parent);
    auto* earth = root->AddComponent<Earth>();
    earth->rotationSpeed = 10.0f;
    earth->autoRotateMaxX = 30.0f;
    // Only the globe's mesh is scaled by the radius. The props container is its sibling, not its
    // child, so props keep their own size.
    GameObject* globe = scene.CreateObject("Globe", root->transform());
    globe->transform()->SetLocalScale(glm::vec3(kMatchEarthRadius));
    AddMesh(globe, "Globe");
    GameObject* props = scene.CreateObject("Props", root->transform());
    earth->propsCont = props->transform();
    return root;
}

GameObject* BuildTarget(Scene& scene, Transform* parent) {
    GameObject* visual = nullptr;
    GeoTargetMarker* marker = MakeMarker(scene, parent, std::string(CoreTemplates::TargetMarker), visual);
    AddMesh(visual, "TargetPin", glm::vec4(1.0f, 0.85f, 0.1f, 1.0f));
    marker->showDuration = 2.0f;
    // This is a template name, not an object, so it has to match an effect registered at the end
    // of the file.
    marker->appearFx = std::string(CoreTemplates::FxMarkerAppear);
    return marker->gameObject();
}

// The figure and the radar hang under the visual and travel with it; the flames and trails hang
// under the marker's root. The sign and the gauge are children of the figure and start switched
// off.
GameObject* BuildContestant(Scene& scene, Transform* parent) {
    GameObject* visual = nullptr;
    GeoTargetMarker* marker = MakeMarker(scene, parent, std::string(CoreTemplates::OpponentMarker), visual);
    Character* character = MakeCharacter(scene, visual->transform(), "CharacterBody", true, 1.0f);
    marker->character = character;
    GameObject* go = character->gameObject();
    // The catcher sits on the object that MakeCharacter gave the collider, which is why the
    // contestant is built with touches set to true.
    character->pickupCatcher = go->AddComponent<PickupCatcher>();

    // The sign and the gauge hang over the figure on screen, flat to it.
    GameObject* arrow = scene.CreateObject("YouArrow", go->transform());
    arrow->transform()->SetLocalPosition(glm::vec3(0.0f, 0.06f, 0.0f));
    AddMesh(arrow, "YouArrow", glm::vec4(1.0f, 0.95f, 0.3f, 1.0f));
    arrow->transform()->SetLocalScale(glm::vec3(kFigureLook));
    auto* arrowSign = arrow->AddComponent<Billboard>();
    arrowSign->anchor = go->transform();
    // The lift is not affected by the sign's own scale, so it is multiplied by the same factor to
    // clear the enlarged figure. This gives 0.072 for the sign and 0.117 for the gauge below,
    // which keeps the gauge above the sign when both show.
    arrowSign->lift = 0.04f * kFigureLook;
    arrow->SetActive(false);
    character->youArrow = arrow;

    GameObject* gauge = scene.CreateObject("AutoValidation", go->transform());
    gauge->transform()->SetLocalPosition(glm::vec3(0.0f, 0.08f, 0.0f));
    AddMesh(gauge, "Gauge", glm::vec4(0.2f, 0.22f, 0.3f, 1.0f));
    gauge->transform()->SetLocalScale(glm::vec3(kFigureLook));
    auto* gaugeSign = gauge->AddComponent<Billboard>();
    gaugeSign->anchor = go->transform();
    gaugeSign->lift = 0.065f * kFigureLook;
    GameObject* fill = scene.CreateObject("Fill", gauge->transform());
    // The small Z offset keeps the fill off the gauge's plane; two meshes at the same depth would
    // flicker through each other.
    fill->transform()->SetLocalPosition(glm::vec3(-0.0135f, 0.0f, -0.0012f));
    AddMesh(fill, "GaugeFill", glm::vec4(0.35f, 0.95f, 0.4f, 1.0f));
    // The lookup counts on MakeCharacter having added the pose to this same object.
    go->GetComponent<CharacterPose>()->gaugeFill = fill->transform();
    gauge->SetActive(false);
    character->autoValidationCont = gauge;

    // Under the visual: the radar turns like the marker, its -Z outward.
    GameObject* radarGo = scene.CreateObject("Radar", visual->transform());
    auto* radar = radarGo->AddComponent<Radar>();
    radar->marker = marker;
    radar->animator = AddAnimator(radarGo, {{"Beep", AnimatorParameterType::Trigger}});
    radar->beepSfx.clip = AudioClips::Load("beep");
    radar->beepSfx.group = "SFX";  // the app's sound-effect group
    GameObject* radarVisual = scene.CreateObject("RadarVisual", radarGo->transform());
    AddMesh(radarVisual, "RadarPointer");
    radar->visual = radarVisual;
    GameObject* visualPivot = scene.CreateObject("VisualPivot", radarGo->transform());
    radar->visualPivot = visualPivot->transform();
    // Same arrangement as a marker and its visual: turning DirectionRoot swings the pivot around
    // it at a distance of one globe radius.
    GameObject* directionRoot = scene.CreateObject("DirectionRoot", radarGo->transform());
    radar->directionRoot = directionRoot->transform();
    GameObject* directionPivot = scene.CreateObject("DirectionPivot", directionRoot->transform());
    directionPivot->transform()->SetLocalPosition(glm::vec3(0.0f, 0.0f, -kMatchEarthRadius));
    radar->directionPivot = directionPivot->transform();
    // The bars stand in a row 0.01 apart, from 0 to 0.04, and enter the list in that order, so an
    // index in bars is also a place in the row. As children of RadarVisual they are hidden along
    // with it.
    for (int i = 0; i < kRadarBars; ++i) {
        GameObject* bar = scene.CreateObject("Bar" + std::to_string(i), radarVisual->transform());
        bar->transform()->SetLocalPosition(glm::vec3(0.01f * static_cast<float>(i), 0.04f, 0.0f));
        AddMesh(bar, "RadarBar");
        radar->bars.emplace_back(bar);
    }
    // Only the visual child is switched off. The Radar component is on its parent, which stays
    // active.
    radarVisual->SetActive(false);
    character->radar = radar;

    GameObject* fireGo = scene.CreateObject("FireParticles", marker->transform());
    auto* fire = fireGo->AddComponent<ParticlesWorldLocal>();
    fire->objToFollow = go->transform();
    fire->objToReparent = marker->transform();
    fire->particleSystem = AddParticles(fireGo, 32, 0.5f, 0.0f, true);
    fire->particleSystem->startColor = glm::vec4(1.0f, 0.45f, 0.1f, 1.0f);
    fire->delta = 0.005f;
    // AddParticles was told to play on waking, so the flames are stopped here, once the system is
    // assigned; a contestant starts without fire.
    fire->SetPlaying(false);
    character->fireParticles = fire;

    AddTrails(scene, *marker, visual->transform(), 48);
    return marker->gameObject();
}

// Holds the Player component and nothing to see: no marker, mesh or collider.
GameObject* BuildPlayer(Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject(std::string(CoreTemplates::Player), parent);
    root->AddComponent<Player>();
    return root;
}

GameObject* BuildSoldier(Scene& scene, Transform* parent) {
    GameObject* visual = nullptr;
    GeoTargetMarker* marker = MakeMarker(scene, parent, std::string(CoreTemplates::Soldier), visual);
    // No collider: soldiers never touch anything, and a battle holds a hundred of them.
    marker->character = MakeCharacter(scene, visual->transform(), "SoldierBody", false, 0.5f);
    // The soldier's behaviour goes on the returned root, next to its marker, while pivot points to
    // the visual at the surface. Its death uses the same effect template as an elimination.
    auto* soldier = marker->gameObject()->AddComponent<ArmyCharac>();
    soldier->marker = marker;
    soldier->pivot = visual->transform();
    soldier->useCircle = true;
    soldier->deathFx = std::string(CoreTemplates::FxEliminate);
    return marker->gameObject();
}

// Shared by the three arrow templates, which differ only in name and mesh. The arrow's mesh is on
// the visual itself and the figure is its child, so moving the visual carries both.
GameObject* BuildArrow(Scene& scene, Transform* parent, std::string_view name, const std::string& mesh) {
    GameObject* visual = nullptr;
    GeoTargetMarker* marker = MakeMarker(scene, parent, std::string(name), visual);
    AddMesh(visual, mesh);
    // The figure riding the arrow looks like its contestant; it touches nobody.
    marker->character = MakeCharacter(scene, visual->transform(), "CharacterBody", false, 0.8f);
    AddTrails(scene, *marker, visual->transform(), 32);
    return marker->gameObject();
}

// MakeMarker is not used because its visual carries the surface offset in its own position. Here a
// separate Surface object holds the offset, so the disc starts from a local position of zero, and
// the marker's visual is the disc one level further down.
GameObject* BuildEliminationZone(Scene& scene, Transform* parent) {
    GameObject* root = scene.CreateObject(std::string(CoreTemplates::EliminationZone), parent);
    auto* marker = root->AddComponent<GeoTargetMarker>();
    // The circle's plane is set relative to the surface point: SetDeathCircle moves and scales the disc.
    GameObject* surface = scene.CreateObject("Surface", root->transform());
    surface->transform()->SetLocalPosition(glm::vec3(0.0f, 0.0f, -kMatchEarthRadius));
    GameObject* disc = scene.CreateObject("Circle", surface->transform());
    AddMesh(disc, "DeathCircle", glm::vec4(0.9f, 0.1f, 0.1f, 0.5f));
    auto* glow = AddParticles(disc, 64, 0.8f, 40.0f, true);
    glow->shape.shapeType = ParticleSystemShapeType::Cone;
    glow->shape.radius = 1.0f;
    glow->startColor = glm::vec4(1.0f, 0.2f, 0.2f, 0.8f);
    marker->visual = disc;
    // At zero size the disc stays unseen until SetDeathCircle gives it a real one.
    disc->transform()->SetLocalScale(glm::vec3(0.0f));
    return root;
}

GameObject* BuildFlag(Scene& scene, Transform* parent) {
    GameObject* visual = nullptr;
    GeoTargetMarker* marker = MakeMarker(scene, parent, std::string(CoreTemplates::FlagZone), visual);
    auto* flag = marker->gameObject()->AddComponent<Flag>();
    flag->marker = marker;
    GameObject* cloth = scene.CreateObject("FlagObject", visual->transform());
    flag->flagObject = cloth;
    cloth->AddComponent<FlagWave>();
    // A material separate from the renderer's, so altering the one on the cloth leaves the
    // reference as it was.
    flag->referenceMaterial = MakeMaterial("Flag");
    auto* renderer = cloth->AddComponent<MeshRenderer>();
    renderer->mesh = "Flag";
    renderer->material = MakeMaterial("Flag");
    flag->renderers.emplace_back(renderer);
    // One burst of 16 at time zero, within the limit of 24, with no steady rate and no loop: the
    // confetti flies once, when the flag wakes. At the speed set below, a piece covers up to 0.15
    // x 0.8 = 0.12 globe radii before it fades.
    auto* burst = AddParticles(cloth, 24, 0.8f, 0.0f, true);
    burst->bursts.push_back({0.0f, 16});
    burst->looping = false;
    // Confetti thrown from the cloth as the flag is planted (the default shape would throw it a globe
    // radius away).
    burst->startSpeed = 0.15f;
    burst->startSize = 0.012f;
    burst->shape.shapeType = ParticleSystemShapeType::Sphere;
    burst->shape.radius = 0.01f;
    flag->particleSystems.emplace_back(burst);
    return marker->gameObject();
}

GameObject* BuildPickup(Scene& scene, Transform* parent, std::string_view name, PickupType type,
                        const std::string& mesh) {
    GameObject* visual = nullptr;
    GeoTargetMarker* marker = MakeMarker(scene, parent, std::string(name), visual);
    auto* pickup = marker->gameObject()->AddComponent<Pickup>();
    pickup->type = type;
    pickup->qty = 1;
    pickup->canBeCatched = true;
    AddMesh(visual, mesh);
    // The collider has to be on the visual: the root stays at the globe's centre, where no
    // contestant would reach it. The Pickup component remains on the root, so the two are on
    // different objects.
    visual->AddComponent<SphereCollider>(kPickupRadius, true);
    pickup->animator = AddAnimator(visual, {{"Catch", AnimatorParameterType::Trigger}});
    return marker->gameObject();
}

// Something to look at only. Unlike a pickup it has neither a Pickup component nor a collider, so
// it cannot be caught.
GameObject* BuildLoot(Scene& scene, Transform* parent) {
    GameObject* visual = nullptr;
    GeoTargetMarker* marker = MakeMarker(scene, parent, std::string(CoreTemplates::LootOnDeath), visual);
    AddMesh(visual, "Loot");
    return marker->gameObject();
}

// A one-shot effect, pooled, given back once it has played: a burst of sparks thrown out from the spot and
// a few big soft blobs that swell the flash where it happens.
struct EffectLook {
    // The effect table at the end of the file fills these fields by position. Speed, size and
    // lifetime are all floats, so reordering them would still compile and silently swap their
    // values.
    glm::vec4 color;
    // Used both as the system's capacity and as the size of its single burst, so the whole burst
    // fits.
    int sparks;
    float speed = 0.3f;     // globe radii per second
    float size = 0.02f;     // of a spark
    float lifetime = 0.8f;  // seconds
    glm::vec4 flash{1.0f};  // the blobs' colour
};

// Neither particle system plays on waking; both are handed to the FX component instead, because a
// pooled object is used again without being rebuilt.
GameObject* BuildEffect(Scene& scene, Transform* parent, std::string_view name, const EffectLook& look) {
    GameObject* root = scene.CreateObject(std::string(name), parent);
    root->AddComponent<PooledObject>();
    auto* fx = root->AddComponent<FX>();
    auto* ps = AddParticles(root, look.sparks, look.lifetime, 0.0f, false);
    ps->looping = false;
    ps->startSpeed = look.speed;
    ps->startSize = look.size;
    ps->startColor = look.color;
    ps->bursts.push_back({0.0f, look.sparks});
    ps->shape.shapeType = ParticleSystemShapeType::Sphere;
    ps->shape.radius = 0.01f;
    fx->particles = ps;

    GameObject* flashGo = scene.CreateObject("Flash", root->transform());
    // The flash is derived from the sparks, so one look tunes both. For an elimination, with speed
    // 0.35, size 0.022 and lifetime 0.8, the four blobs move at 0.035, measure 0.077 and last 0.48
    // seconds, gone before the sparks are.
    auto* flash = AddParticles(flashGo, 4, look.lifetime * 0.6f, 0.0f, false);
    flash->looping = false;
    flash->startSpeed = look.speed * 0.1f;
    flash->startSize = look.size * 3.5f;
    flash->startColor = look.flash;
    flash->bursts.push_back({0.0f, 4});
    flash->shape.shapeType = ParticleSystemShapeType::Sphere;
    flash->shape.radius = 0.005f;
    fx->flashParticles.emplace_back(flash);
    // The delay must outlast the longest particle, or the effect would vanish in mid-flight. The
    // margin is 0.2 seconds with a floor of one second: a marker's ring living 0.5 still gets 1.0,
    // while a prop's confetti living 1.2 gets 1.4.
    root->AddComponent<DelayedDestroy>(std::max(1.0f, look.lifetime + 0.2f));
    return root;
}

}  // namespace

// Builders that take just a scene and a parent are registered directly. Those shared by several
// templates are wrapped in a lambda that supplies the name, the mesh and, for pickups, the type.
// The name given to the builder must be the one it is registered under, so that the created object
// is called after its template.
void RegisterMatchTemplates(TemplateRegistry& registry) {
    registry.Register(std::string(CoreTemplates::Earth), BuildEarth);
    registry.Register(std::string(CoreTemplates::TargetMarker), BuildTarget);
    registry.Register(std::string(CoreTemplates::OpponentMarker), BuildContestant);
    registry.Register(std::string(CoreTemplates::Player), BuildPlayer);
    registry.Register(std::string(CoreTemplates::Soldier), BuildSoldier);
    registry.Register(std::string(CoreTemplates::ArrowToTarget), [](Scene& s, Transform* p) {
        return BuildArrow(s, p, CoreTemplates::ArrowToTarget, "Arrow");
    });
    registry.Register(std::string(CoreTemplates::ArrowToTargetAi), [](Scene& s, Transform* p) {
        return BuildArrow(s, p, CoreTemplates::ArrowToTargetAi, "ArrowAi");
    });
    registry.Register(std::string(CoreTemplates::ArrowToDeath), [](Scene& s, Transform* p) {
        return BuildArrow(s, p, CoreTemplates::ArrowToDeath, "DeathArrow");
    });
    registry.Register(std::string(CoreTemplates::EliminationZone), BuildEliminationZone);
    registry.Register(std::string(CoreTemplates::FlagZone), BuildFlag);
    registry.Register(std::string(CoreTemplates::PickupCoin), [](Scene& s, Transform* p) {
        return BuildPickup(s, p, CoreTemplates::PickupCoin, PickupType::PT_COIN, "Coin");
    });
    registry.Register(std::string(CoreTemplates::PickupFire), [](Scene& s, Transform* p) {
        return BuildPickup(s, p, CoreTemplates::PickupFire, PickupType::PT_FIRE, "FireOrb");
    });
    registry.Register(std::string(CoreTemplates::PickupRadar), [](Scene& s, Transform* p) {
        return BuildPickup(s, p, CoreTemplates::PickupRadar, PickupType::PT_RADAR, "RadarOrb");
    });
    registry.Register(std::string(CoreTemplates::LootOnDeath), BuildLoot);
    // Effects: an elimination pops in red, good and perfect guesses in the band's blue and green, a prop's
    // reveal in gold confetti, a marker appearing in a quick white ring.
    const std::pair<std::string_view, EffectLook> effects[] = {
        {CoreTemplates::FxEliminate,
         {{0.95f, 0.25f, 0.2f, 1.0f}, 28, 0.35f, 0.022f, 0.8f, {1.0f, 0.7f, 0.5f, 0.7f}}},
        {CoreTemplates::FxGoodGuess,
         {{0.3f, 0.8f, 1.0f, 1.0f}, 20, 0.3f, 0.02f, 0.8f, {0.8f, 0.95f, 1.0f, 0.7f}}},
        {CoreTemplates::FxPerfectGuess,
         {{0.3f, 1.0f, 0.45f, 1.0f}, 36, 0.4f, 0.022f, 0.9f, {1.0f, 1.0f, 0.6f, 0.8f}}},
        {CoreTemplates::FxShowProp,
         {{1.0f, 0.85f, 0.3f, 1.0f}, 48, 0.5f, 0.03f, 1.2f, {1.0f, 1.0f, 0.8f, 0.8f}}},
        {CoreTemplates::FxMarkerAppear,
         {{1.0f, 1.0f, 1.0f, 0.9f}, 16, 0.25f, 0.015f, 0.5f, {1.0f, 0.95f, 0.5f, 0.6f}}},
    };
    for (const auto& [name, look] : effects) {
        // Name and look are captured by value because the table is local and gone when this
        // function returns, while the builders run later. The copied name is still only a view, so
        // its text has to outlive the registry; take it from the CoreTemplates constants, not from
        // a temporary string.
        registry.Register(std::string(name), [name = name, look = look](Scene& s, Transform* p) {
            return BuildEffect(s, p, name, look);
        });
    }
}

}  // namespace gr
