/*
 * Gives physics tests a world with ready-made objects whose contacts are written to one shared
 * log. Every helper builds on the same basic object, which carries a recorder, and then adds
 * colliders and, where needed, a body. A test creates its objects, steps the world, and then reads
 * either the log or the collisions kept on a single object.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/WorldFixture.h"

namespace tumbleroo::test {

// Notes the contact callbacks of its object as "<object>.<Hook>(<other>)" into a shared log.
class ContactLog : public engine::Behaviour {
public:
    // Must be set before the first contact, because Note writes through it unchecked. Object does
    // this right after adding the component.
    std::shared_ptr<std::vector<std::string>> out;
    // Holds copies, so a test can look at a contact long after its callback has returned.
    std::vector<engine::Collision> collisions;

    void OnTriggerEnter(engine::Collider& other) override { Note("Enter", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("Exit", other); }
    void OnCollisionEnter(const engine::Collision& c) override {
        collisions.push_back(c);
        Note("Hit", *c.collider);
    }

private:
    void Note(const char* hook, engine::Collider& other) {
        out->push_back(gameObject().name() + "." + hook + "(" + other.gameObject().name() + ")");
    }
};

class PhysicsFixture : public WorldFixture {
protected:
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();

    // One fixed step (0.02 s) of game time exactly: frames of 1/50 s.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Step(0.02);
    }
    std::vector<std::string> TakeLog() {
        // Swapping with an empty vector returns the entries and clears the log in place, so the
        // recorders go on writing to the same vector.
        std::vector<std::string> out;
        out.swap(*log);
        return out;
    }

    engine::GameObject& Object(const std::string& name, engine::Vector3 position,
                               const char* layer = "Default") {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.transform().position(position);
        go.layer(engine::LayerMask::NameToLayer(layer));
        go.AddComponent<ContactLog>().out = log;
        return go;
    }
    // A capsule unit standing upright on its feet: 2 m tall, radius 0.5, its origin at the feet.
    engine::GameObject& Unit(const std::string& name, engine::Vector3 feet, bool gravity = false) {
        engine::GameObject& go = Object(name, feet, "Unit");
        auto& capsule = go.AddComponent<engine::CapsuleCollider>();
        // Raises the capsule by half its 2 m height, so it spans y = 0 to 2 above the origin.
        capsule.center({0, 1, 0});
        auto& body = go.AddComponent<engine::Rigidbody>();
        body.useGravity(gravity);
        body.freezeRotation(true);
        return go;
    }
    engine::GameObject& Volume(const std::string& name, engine::Vector3 position, float radius) {
        engine::GameObject& go = Object(name, position, "HitDefinition");
        auto& sphere = go.AddComponent<engine::SphereCollider>();
        sphere.radius(radius);
        sphere.isTrigger(true);
        // A kinematic body is not moved by forces or gravity, so the volume stays where the test
        // puts it.
        go.AddComponent<engine::Rigidbody>().isKinematic(true);
        return go;
    }
    engine::GameObject& Box(const std::string& name, engine::Vector3 position, engine::Vector3 size,
                            const char* layer = "Obstruct") {
        engine::GameObject& go = Object(name, position, layer);
        // No body is added, so a box acts as fixed scenery.
        go.AddComponent<engine::BoxCollider>().size(size);
        return go;
    }
};

}  // namespace tumbleroo::test
