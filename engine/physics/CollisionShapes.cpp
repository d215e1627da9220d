/*
 * Checks collider descriptions, turns them into Bullet shapes and answers point questions about a
 * built shape. ValidateDesc has to pass before BuildShape, which follows the mesh pointer and its
 * indices unchecked. Scale is baked into the shape, so ShapeContains and ShapeClosestPoint only
 * undo position and rotation before they measure in local space. ShapeClosestPoint asks
 * ShapeContains first and searches the surface only for points that are not inside.
 */
#include "engine/physics/CollisionShapes.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace km::physics {

namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

// Closest point on triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    // The dot products tell which region p lies in: a corner, an edge or the face. Each test
    // relies on the earlier ones having failed, so their order matters.
    btVector3 ab = b - a, ac = c - a, ap = p - a;
    btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    btVector3 bp = p - b;
    btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    btScalar vc = d1 * d4 - d3 * d2;
    // Here d1 - d3 is the squared length of ab, so the quotient is the fraction along the edge.
    // With a (0,0,0), b (2,0,0), c (0,2,0) and p (1,-1,0), d1 is 2 and d3 is -2, which gives 2/4
    // and the point (1,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    btVector3 cp = p - c;
    btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // p projects into the face, and va, vb and vc weight the corners a, b and c. In the same
    // triangle p (0.5,0.5,3) gives 8, 4 and 4, so b and c weigh a quarter each and the result is
    // (0.5,0.5,0).
    btScalar denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Keeps the nearest point over the triangles Bullet hands in. `point` must be set in the mesh's
// local space before the walk; squared distances are enough for comparing.
struct NearestTriangle : btTriangleCallback {
    btVector3 point;
    btVector3 best;
    btScalar bestDist2 = BT_LARGE_FLOAT;
    void processTriangle(btVector3* tri, int, int) override {
        btVector3 q = ClosestOnTriangle(point, tri[0], tri[1], tri[2]);
        btScalar d2 = (q - point).length2();
        if (d2 < bestDist2) {
            bestDist2 = d2;
            best = q;
        }
    }
};

// Distance from a local point to the capsule's inner segment, which leaves out the caps. Clamping
// to the segment's ends makes the caps round: with a half height of 2, a point 2.5 up the axis is
// 0.5 away.
btScalar CapsuleAxisDistance(const btCapsuleShape& capsule, const btVector3& p) {
    int axis = capsule.getUpAxis();
    btScalar half = capsule.getHalfHeight();
    btVector3 onAxis(0, 0, 0);
    onAxis[axis] = std::clamp(p[axis], -half, half);
    return (p - onAxis).length();
}

}  // namespace

// `why` is written only on a fault. Zero sizes pass; negative and non-finite ones do not.
bool ValidateDesc(const ColliderDesc& desc, const char*& why) {
    if (desc.layer < 0 || desc.layer > 31) {
        why = "layer outside 0..31";
        return false;
    }
    if (!Finite(desc.center)) {
        why = "centre is not finite";
        return false;
    }
    switch (desc.shape) {
        case ColliderShape::Box:
            if (!Finite(desc.size) || desc.size.x < 0 || desc.size.y < 0 || desc.size.z < 0) {
                why = "box size is negative or not finite";
                return false;
            }
            break;
        case ColliderShape::Sphere:
        case ColliderShape::Capsule:
            // Spheres share these checks, so a bad height or direction is refused for them as
            // well.
            if (!std::isfinite(desc.radius) || desc.radius < 0 || !std::isfinite(desc.height) ||
                desc.height < 0) {
                why = "radius or height is negative or not finite";
                return false;
            }
            if (desc.direction < 0 || desc.direction > 2) {
                why = "capsule direction outside 0..2";
                return false;
            }
            break;
        case ColliderShape::Mesh: {
            if (!desc.mesh || desc.mesh->vertices.empty()) {
                why = "mesh has no vertices";
                return false;
            }
            const auto& idx = desc.mesh->indices;
            // The size test catches an empty list, which the remainder test alone would let
            // through. A hull needs no triangles and skips both.
            if (!desc.convex && (idx.size() < 3 || idx.size() % 3 != 0)) {
                why = "mesh has no whole triangles";
                return false;
            }
            // BuildShape reads vertices by index without a bounds check and relies on this one. It
            // covers convex meshes too when they have indices.
            size_t n = desc.mesh->vertices.size();
            if (std::any_of(idx.begin(), idx.end(), [n](uint32_t i) { return i >= n; })) {
                why = "mesh index out of range";
                return false;
            }
            if (!std::all_of(desc.mesh->vertices.begin(), desc.mesh->vertices.end(), Finite)) {
                why = "mesh vertex is not finite";
                return false;
            }
            break;
        }
    }
    return true;
}

BuiltShape BuildShape(const ColliderDesc& desc, const glm::vec3& scale) {
    // Mirroring is dropped: a negative scale counts by its size, so extents and radii cannot turn
    // negative.
    glm::vec3 s = glm::abs(scale);
    BuiltShape built;
    switch (desc.shape) {
        case ColliderShape::Box: {
            // Bullet takes half extents: a size of 2 at scale 3 gives 3.
            auto box = std::make_unique<btBoxShape>(ToBt(desc.size * s * 0.5f));
            box->setMargin(0);  // keeps the half extents exact
            built.shape = std::move(box);
            break;
        }
        case ColliderShape::Sphere:
            // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1,3,2)
            // becomes 1.5.
            built.shape = std::make_unique<btSphereShape>(desc.radius * std::max({s.x, s.y, s.z}));
            break;
        case ColliderShape::Capsule: {
            int axis = desc.direction;
            float axisScale = s[axis];
            // The radius follows the larger of the two axes across the capsule, the height follows
            // its own axis.
            float radial = axis == 0 ? MaxAbs(s.y, s.z) : axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y);
            float r = desc.radius * radial;
            // Bullet wants the height without the caps. Direction 1, radius 0.5 and height 2 at
            // scale (2,3,1) give r = 1 and a cylinder of 6 - 2 = 4. A height below the two caps is
            // clamped to 0, which leaves a sphere.
            float cylinder = std::max(0.0f, desc.height * axisScale - 2 * r);
            if (axis == 0) {
                built.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            } else if (axis == 1) {
                built.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            } else {
                built.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            }
            break;
        }
        case ColliderShape::Mesh: {
            const CollisionMesh& mesh = *desc.mesh;
            if (desc.convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const glm::vec3& v : mesh.vertices)
                    hull->addPoint(ToBt(v * s), false);
                // The points were added without updating the bounds, so this one call covers them
                // all.
                hull->recalcLocalAabb();
                hull->setMargin(0);
                hull->initializePolyhedralFeatures();  // faces for the inside test
                built.shape = std::move(hull);
            } else {
                built.mesh = std::make_unique<btTriangleMesh>(true, false);
                for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                    built.mesh->addTriangle(ToBt(mesh.vertices[mesh.indices[i]] * s),
                                            ToBt(mesh.vertices[mesh.indices[i + 1]] * s),
                                            ToBt(mesh.vertices[mesh.indices[i + 2]] * s), false);
                }
                // The shape refers to the triangle data without owning it, so built.mesh has to
                // live as long as the shape.
                auto tri = std::make_unique<btBvhTriangleMeshShape>(built.mesh.get(), true);
                tri->setMargin(0);
                built.shape = std::move(tri);
            }
            break;
        }
    }
    return built;
}

// The comparisons are strict, so a point on the surface counts as outside and a shape of zero size
// contains nothing.
bool ShapeContains(const btCollisionShape& shape, const btTransform& shapeWorld, const btVector3& point) {
    btVector3 p = shapeWorld.invXform(point);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return std::fabs(p.x()) < h.x() && std::fabs(p.y()) < h.y() && std::fabs(p.z()) < h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return p.length() < static_cast<const btSphereShape&>(shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            return CapsuleAxisDistance(capsule, p) < capsule.getRadius();
        }
        case CONVEX_HULL_SHAPE_PROXYTYPE: {
            const btConvexPolyhedron* poly =
                static_cast<const btConvexHullShape&>(shape).getConvexPolyhedron();
            // Without the faces made by initializePolyhedralFeatures a hull reports no point as
            // inside.
            if (!poly || poly->m_faces.size() == 0) return false;
            for (int i = 0; i < poly->m_faces.size(); ++i) {
                const btScalar* pl = poly->m_faces[i].m_plane;
                // Face planes point outwards, so the value is negative on the inner side; one face
                // with zero or more is enough to rule the point out.
                if (pl[0] * p.x() + pl[1] * p.y() + pl[2] * p.z() + pl[3] >= 0) return false;
            }
            return true;
        }
        default:
            return false;
    }
}

btVector3 ShapeClosestPoint(const btCollisionShape& shape, const btTransform& shapeWorld,
                            const btVector3& point) {
    if (ShapeContains(shape, shapeWorld, point)) return point;
    if (shape.isConvex()) {
        // GJK compares two shapes, so the point enters as a sphere of radius 0. The collider goes
        // in as B because Bullet reports the contact point on B.
        btSphereShape dot(0);
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver epa;
        btGjkPairDetector gjk(&dot, static_cast<const btConvexShape*>(&shape), &simplex, &epa);
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_transformA.setIdentity();
        input.m_transformA.setOrigin(point);
        input.m_transformB = shapeWorld;
        btPointCollector result;
        gjk.getClosestPoints(input, result, nullptr);
        // Without a result the query point itself is returned, so a caller cannot tell this from a
        // point inside.
        return result.m_hasResult ? result.m_pointInWorld : point;
    }
    if (shape.getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        NearestTriangle nearest;
        nearest.point = shapeWorld.invXform(point);
        // Starting from the query point makes a walk without triangles return that point.
        nearest.best = nearest.point;
        // The box is as large as Bullet allows, so no triangle is culled and the cost grows with
        // the triangle count.
        btVector3 big(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        static_cast<const btBvhTriangleMeshShape&>(shape).processAllTriangles(&nearest, -big, big);
        return shapeWorld * nearest.best;
    }
    return point;
}

}  // namespace km::physics
