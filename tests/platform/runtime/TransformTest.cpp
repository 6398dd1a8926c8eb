/*
 * Checks that a world matrix that has been read once is right again after a change to the object
 * or anything above it. The single test runs a table of changes over a chain of root, mid and
 * leaf: it builds the objects, reads the leaf's matrix, applies one change and compares the matrix
 * and position with a product worked out from local values alone. Each case destroys its objects
 * and steps a frame before the next begins.
 */
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/runtime/GameObject.h"
#include "support/TestRuntime.h"

namespace {

// World matrices are cached between changes; whatever changes, a grandchild's world pose must
// follow at once, as if worked out afresh from the chain of local values.
Matrix4 FromLocals(const Transform& t) {
    const Matrix4 local = glm::translate(Matrix4(1.0f), t.localPosition()) * glm::toMat4(t.localRotation()) *
                          glm::scale(Matrix4(1.0f), t.localScale());
    // The parent's matrix goes on the left, so a point passes through the object's own scale,
    // rotation and translation first and the root's last.
    return t.parent() ? FromLocals(*t.parent()) * local : local;
}

void ExpectNear(const Matrix4& a, const Matrix4& b, const std::string& what) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << what << " [" << c << "][" << r << "]";
}

struct Chain {
    GameObject* root;
    GameObject* mid;
    GameObject* leaf;
    GameObject* other;  // a second root, a place to move `mid` to
};

using TransformTest = RuntimeTest;

TEST_F(TransformTest, CachedWorldPosesFollowEveryChangeUpTheChain) {
    const struct {
        const char* what;
        std::function<void(Chain&)> change;
    } cases[] = {
        {"root moved", [](Chain& c) { c.root->transform().SetLocalPosition({5, 0, -3}); }},
        {"root turned", [](Chain& c) { c.root->transform().SetLocalEulerAngles({0, 90, 0}); }},
        {"root scaled", [](Chain& c) { c.root->transform().SetLocalScale({2, 2, 2}); }},
        {"mid rotated", [](Chain& c) { c.mid->transform().Rotate({0, 0, 45}); }},
        {"mid placed in the world", [](Chain& c) { c.mid->transform().SetPosition({1, 2, 3}); }},
        {"mid turned in the world", [](Chain& c) { c.mid->transform().SetRotation(math::Euler({30, 0, 0})); }},
        {"leaf moved", [](Chain& c) { c.leaf->transform().SetLocalPosition({0, 4, 0}); }},
        {"mid moved to another parent", [](Chain& c) { c.mid->SetParent(c.other, false); }},
        {"mid moved to another parent, staying put", [](Chain& c) { c.mid->SetParent(c.other, true); }},
        {"mid made a root", [](Chain& c) { c.mid->SetParent(nullptr, false); }},
    };
    for (const auto& tc : cases) {
        Chain c;
        c.root = GameObject::Create("Root");
        c.other = GameObject::Create("Other");
        c.other->transform().SetLocalPosition({-7, 1, 2});
        c.other->transform().SetLocalEulerAngles({0, -30, 0});
        c.mid = GameObject::Create("Mid", c.root);
        c.leaf = GameObject::Create("Leaf", c.mid);
        c.root->transform().SetLocalPosition({10, 0, 0});
        c.mid->transform().SetLocalPosition({0, 0, 2});
        c.leaf->transform().SetLocalPosition({1, 0, 0});
        // Read first, so the matrices are cached before the change.
        ExpectNear(c.leaf->transform().localToWorldMatrix(), FromLocals(c.leaf->transform()), tc.what);
        // With nothing in this branch turned or scaled yet, this is (10,0,0) + (0,0,2) + (1,0,0) =
        // (11,0,2).
        const Vector3 before = c.leaf->transform().position();
        tc.change(c);
        ExpectNear(c.leaf->transform().localToWorldMatrix(), FromLocals(c.leaf->transform()), tc.what);
        // Column 3 of the matrix holds the translation.
        EXPECT_NEAR(glm::length(c.leaf->transform().position() - Vector3(FromLocals(c.leaf->transform())[3])), 0.0f,
                    1e-4f)
            << tc.what;
        // The row's text selects this check, so "staying put" has to remain in it. Moving with
        // `true` keeps the world pose; with `false` the local values are kept instead.
        if (std::string(tc.what).find("staying put") != std::string::npos) {
            EXPECT_NEAR(glm::length(c.leaf->transform().position() - before), 0.0f, 1e-4f) << tc.what;
        }
        GameObject::Destroy(c.root);
        GameObject::Destroy(c.other);
        // When mid still has a parent it goes with root or other; only the case that made it a
        // root leaves it to be destroyed by itself.
        if (!c.mid->parent()) GameObject::Destroy(c.mid);
        Step();
    }
}

}  // namespace
