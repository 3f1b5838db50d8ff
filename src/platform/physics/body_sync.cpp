/*
 * Carries poses between game objects and Bullet bodies around each physics step. BeforeStep pushes
 * game-side changes into the bodies, and AfterStep writes the simulated poses back. Between steps,
 * ShowInterpolated displays a blend of the last two poses and ShowTruePoses restores the real one.
 * They share syncedVersion_, the Transform version last written or read here: a different version
 * means that game code moved the object.
 */
#include "platform/physics/body_sync.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace engine {

void BodySync::Teleport(btCollisionWorld& world, Rigidbody* rb) {
  btRigidBody* body = rb->body_.get();
  Transform& t = rb->transform();
  const btTransform pose = rb->ObjectToBody(t.position(), t.rotation());
  body->setWorldTransform(pose);
  // Bullet keeps a second pose for interpolation; setting both keeps the jump from being read as
  // motion.
  body->setInterpolationWorldTransform(pose);
  body->activate(true);
  world.updateSingleAabb(body);
  rb->BodyToObject(pose, rb->currPos_, rb->currRot_);
  // With both poses equal, ShowInterpolated does not slide the object across the jump.
  rb->prevPos_ = rb->currPos_;
  rb->prevRot_ = rb->currRot_;
  rb->syncedVersion_ = t.version();
}

void BodySync::BeforeStep(btCollisionWorld& world, const std::vector<Rigidbody*>& bodies) {
  for (Rigidbody* rb : bodies) {
    btRigidBody* body = rb->body_.get();
    // Comes before the move target, so when both are set the body ends at the target.
    if (rb->transform().version() != rb->syncedVersion_) Teleport(world, rb);
    if (rb->hasMoveTarget_) {
      rb->hasMoveTarget_ = false;
      // A kinematic body is placed at its target for this step; Bullet derives its
      // velocity from the move, so what it meets is pushed along.
      const btTransform target = rb->ObjectToBody(rb->movePos_, rb->moveRot_);
      body->setWorldTransform(target);
      // For a kinematic body the old interpolation pose has to stay, since Bullet takes the
      // velocity from the difference between the two.
      if (!rb->isKinematic_) body->setInterpolationWorldTransform(target);
      body->activate(true);
    }
    if (rb->gameObject()->layer() != rb->tag_.layer) {
      // Pairs are dropped and found again under the new layer's rules.
      rb->tag_.layer = rb->gameObject()->layer();
      world.refreshBroadphaseProxy(body);
    }
    // Taken after any teleport or move and before the solver changes the velocities.
    rb->preStepLinear_ = body->getLinearVelocity();
    rb->preStepAngular_ = body->getAngularVelocity();
  }
}

std::vector<Collider*> BodySync::FollowOwnColliders(btCollisionWorld& world, const std::vector<Collider*>& list,
                                                    bool watchStatic) {
  std::vector<Collider*> rescaled;
  for (Collider* c : list) {
    btCollisionObject* obj = c->object_.get();
    Rigidbody* rider = c->attached_;
    if (!rider && !watchStatic) continue;
    if (c->gameObject()->layer() != c->tag_.layer) {
      c->tag_.layer = c->gameObject()->layer();
      world.refreshBroadphaseProxy(obj);
    }
    if (rider) {
      // A collider on a body follows it each time: the body's pose combined with the collider's
      // fixed offset.
      obj->setWorldTransform(rider->body_->getWorldTransform() * c->localToBody_);
    } else if (c->transform().worldStamp() != c->syncedStamp_) {
      // A new scale needs a new shape, which is left to the caller. The stamp is not updated here,
      // so the collider still counts as changed until it is synced.
      if (glm::abs(c->transform().lossyScale()) != c->shapeScale_) {
        rescaled.push_back(c);
        continue;
      }
      obj->setWorldTransform(c->WorldPose());
      world.updateSingleAabb(obj);
      c->syncedStamp_ = c->transform().worldStamp();
    }
  }
  return rescaled;
}

void BodySync::AfterStep(const std::vector<Rigidbody*>& bodies) {
  for (Rigidbody* rb : bodies) {
    // Shifted before the sleep test, so a body that falls asleep ends with both poses equal and is
    // drawn at rest.
    rb->prevPos_ = rb->currPos_;
    rb->prevRot_ = rb->currRot_;
    // Sleeping bodies stay where they are: no Transform write.
    if (!rb->body_->isActive()) continue;
    rb->BodyToObject(rb->body_->getWorldTransform(), rb->currPos_, rb->currRot_);
    WriteTransform(rb, rb->currPos_, rb->currRot_);
  }
}

void BodySync::ShowInterpolated(const std::vector<Rigidbody*>& bodies, float alpha) {
  for (Rigidbody* rb : bodies) {
    if (rb->interpolation_ != RigidbodyInterpolation::Interpolate) continue;
    if (rb->transform().version() != rb->syncedVersion_) continue;  // moved by game code: a teleport
    // Alpha 0 shows the previous pose and 1 the current one: from x = 2 to x = 4, alpha 0.25 gives
    // 2.5.
    WriteTransform(rb, glm::mix(rb->prevPos_, rb->currPos_, alpha), glm::slerp(rb->prevRot_, rb->currRot_, alpha));
  }
}

void BodySync::ShowTruePoses(const std::vector<Rigidbody*>& bodies) {
  for (Rigidbody* rb : bodies) {
    if (rb->interpolation_ != RigidbodyInterpolation::Interpolate) continue;
    if (rb->transform().version() != rb->syncedVersion_) continue;
    WriteTransform(rb, rb->currPos_, rb->currRot_);
  }
}

void BodySync::WriteTransform(Rigidbody* rb, Vec3 pos, Quat rot) {
  Transform& t = rb->transform();
  t.SetPositionAndRotation(pos, rot);
  // Records our own write. Otherwise the next BeforeStep would take it for a move by game code and
  // teleport the body.
  rb->syncedVersion_ = t.version();
}

}  // namespace engine
