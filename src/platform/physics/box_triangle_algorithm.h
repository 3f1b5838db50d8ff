#pragma once
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

namespace engine {

// Contacts between a box and one triangle of a mesh collider: the city's streets, ground
// and merged buildings are triangle meshes, and the hull boxes of crashed or sliding cars
// and of knocked props rest on them. Bullet's general convex test (GJK, with EPA once the
// box sinks past its margin) finds one point per triangle per step and costs most of a
// step when every car slides; a box lying on a face needs no search: its corners under the
// face are the contacts. A separating-axis check over the thirteen box/triangle axes
// tells when the face is the axis of least penetration; every other case (a box on a
// ridge, across a building's corner edge, deep or tunnelled) goes to Bullet's own test.
class BoxTriangleAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  BoxTriangleAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                       const btCollisionObjectWrapper* body1, btCollisionAlgorithmCreateFunc* general);
  ~BoxTriangleAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  // Made for (box, triangle) pairs in either order; `general` makes the fallback.
  struct CreateFunc : public btCollisionAlgorithmCreateFunc {
    explicit CreateFunc(btCollisionAlgorithmCreateFunc* general) : general_(general) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;

   private:
    btCollisionAlgorithmCreateFunc* general_;
  };

 private:
  // Adds the box's corner contacts when the face is where they meet; false when the
  // general test must decide.
  bool FaceContacts(const btCollisionObjectWrapper* box, const btCollisionObjectWrapper* triangle,
                    btManifoldResult* result) const;
  void General(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
               const btDispatcherInfo& info, btManifoldResult* result);

  btCollisionAlgorithmConstructionInfo ci_;
  const btCollisionObjectWrapper* wrap0_;
  const btCollisionObjectWrapper* wrap1_;
  btCollisionAlgorithmCreateFunc* general_;
  btCollisionAlgorithm* fallback_ = nullptr;
};

}  // namespace engine
