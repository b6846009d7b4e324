/*
 * Swaps the display group of one scene for that of another and drives the effect between them. A
 * change first clears what an earlier one left running, then builds the new group through its
 * factory, then starts tweens whose completion calls finish(). Without an effect, a flag makes the
 * next update() do that instead. The tween ids, the cover and the flag belong to the latest change
 * only.
 */
#include "engine/scene_manager.h"

#include <cstdio>

namespace engine {

namespace {
// The cover reaches well past the content area so that it also blacks out the letterbox margins.
constexpr float COVER_REACH = 4000;
}  // namespace

void SceneManager::clearEffect() {
    // Cancelling keeps the completion of an interrupted change from running; it would otherwise
    // call finish() while the next scene is still coming in.
    if (effectTween_) tweens_.cancel(effectTween_);
    if (coverOutTween_) tweens_.cancel(coverOutTween_);
    effectTween_ = coverOutTween_ = 0;
    if (cover_) cover_->removeSelf();
    cover_.reset();
    finishNextFrame_ = false;
}

void SceneManager::finish() {
    current_ = incoming_;
    changing_ = false;
}

void SceneManager::gotoScene(const std::string& name, SceneEffect effect) {
    auto it = factories_.find(name);
    if (it == factories_.end()) {
        std::fprintf(stderr, "ERROR: No scene named \"%s\"\n", name.c_str());
        return;
    }
    clearEffect();
    // The outgoing scene goes at once, with everything in it.
    if (group_) group_->removeSelf();
    group_.reset();
    // Set before the factory runs, so that a gotoScene() call inside it overwrites the name and
    // the check below can notice.
    incoming_ = name;
    changing_ = true;
    ++changes_;

    // Keep the factory alive while it runs: a scene may redefine scenes.
    SceneFactory factory = it->second;
    GroupPtr group = factory();
    if (!group) group = std::make_shared<Group>();
    // The nested call has already placed its own group and started its effect, so the group built
    // here is dropped without being inserted.
    if (incoming_ != name) return;  // the factory itself asked for another scene
    group_ = group;
    view_.insert(group);

    switch (effect) {
        case SceneEffect::None:
            // isChanging() stays true until update() runs, even though the group is already in the
            // view.
            finishNextFrame_ = true;
            break;
        case SceneEffect::SlideFromRight:
        case SceneEffect::SlideFromLeft: {
            group->x = effect == SceneEffect::SlideFromRight ? CONTENT_WIDTH : -CONTENT_WIDTH;
            TweenTo to;
            to.x = 0;
            effectTween_ = tweens_.to(clock_.now(), group, to, {SLIDE_MS, 0, Easing::OutQuad, [this] {
                                                                    effectTween_ = 0;
                                                                    finish();
                                                                }});
            break;
        }
        case SceneEffect::Fade: {
            // The new scene stays invisible until the cover is fully opaque, then appears beneath
            // it.
            group->isVisible = false;
            auto cover = std::make_shared<RectShape>(COVER_REACH * 2, COVER_REACH * 2);
            cover->fill = {0, 0, 0, 255};
            cover->alpha = 0;
            cover->isHitTestable = true;  // swallows nothing: it has no listener, so touches pass
            coverLayer_.insert(cover);
            cover_ = cover;
            TweenTo in;
            in.alpha = 1;
            // The completion holds the group weakly, so the callback alone doesn't keep a replaced
            // scene alive.
            std::weak_ptr<Group> weakGroup = group;
            effectTween_ =
                tweens_.to(clock_.now(), cover, in, {FADE_IN_MS, 0, Easing::Linear, [this, weakGroup] {
                                                         effectTween_ = 0;
                                                         if (auto g = weakGroup.lock()) g->isVisible = true;
                                                         finish();
                                                     }});
            TweenTo out;
            out.alpha = 0;
            // Both tweens are started now, on the same target. The cover is opaque at 400 ms,
            // starts to clear at 401 ms and is gone at 601 ms, so the scene becomes current about
            // 200 ms before the cover is removed.
            coverOutTween_ =
                tweens_.to(clock_.now(), cover, out, {FADE_OUT_MS, FADE_OUT_DELAY_MS, Easing::Linear, [this] {
                                                          coverOutTween_ = 0;
                                                          if (cover_) cover_->removeSelf();
                                                          cover_.reset();
                                                      }});
            break;
        }
    }
}

void SceneManager::update() {
    if (!finishNextFrame_) return;
    finishNextFrame_ = false;
    finish();
}

}  // namespace engine
