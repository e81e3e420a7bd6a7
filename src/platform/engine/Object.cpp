/*
 * Numbers objects from 1 upward, creates the shared liveness block on demand and forwards the
 * static destroy calls to the virtual DoDestroy, ignoring null.
 */
#include "platform/engine/Object.h"

namespace gr {

namespace {
int lastInstanceId = 0;
}

Object::Object() : instanceId(++lastInstanceId) {}

Object::~Object() {
    MarkDead();
}

void Object::MarkDead() {
    // Without a block nobody has asked to watch this object, so there is nothing to clear.
    if (refBlock) refBlock->alive = false;
}

const std::shared_ptr<detail::RefBlock>& Object::GetRefBlock() const {
    if (!refBlock) refBlock = std::make_shared<detail::RefBlock>();
    return refBlock;
}

void Object::Destroy(Object* object) {
    if (object) object->DoDestroy(false);
}

void Object::DestroyImmediate(Object* object) {
    if (object) object->DoDestroy(true);
}

}  // namespace gr
