/*
 * Turns JSON layout text into a tree of nodes. A name goes through the cache or a file read to one
 * parsed document, which is shared by the tree builder and the timeline calls. Building is
 * recursive: buildNode makes the object for a type, applies the properties common to all types,
 * then builds the children, and an embedded layout re-enters buildNode with the same BuildContext,
 * so node count and embedding depth are limited over the whole tree. Failures on the way become a
 * log line and a null, which the outermost step replaces with an empty node.
 */
#include "engine/ui/LayoutReader.h"

#include <algorithm>
#include <map>
#include <vector>

#include <rapidjson/document.h>

#include "engine/core/FileUtils.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TimelineData.h"

namespace engine::ui {

namespace {

using J = JsonText;

// A parsed layout file: its JSON and its timeline, shared by every tree built from it.
struct LayoutFile {
    std::string name;
    rapidjson::Document doc;
    // Points into doc, or at doc itself for a single-node file, so it is valid only as long as
    // this struct lives and doc is not changed. Sharing the struct as const through a shared_ptr
    // keeps both true.
    const rapidjson::Value* root = nullptr;
    std::shared_ptr<const TimelineData> timeline;
};
using LayoutFilePtr = std::shared_ptr<const LayoutFile>;

// Keyed by the name exactly as the caller gave it, so "A" and "A.json" get separate entries
// although both read A.json. There is no lock here.
std::map<std::string, LayoutFilePtr>& cache() {
    static std::map<std::string, LayoutFilePtr> c;
    return c;
}

// Returns null, after logging why, when the text yields no root node. It never touches the cache;
// loadLayout decides what is stored.
LayoutFilePtr parseLayout(std::string_view text, const std::string& name) {
    auto file = std::make_shared<LayoutFile>();
    file->name = name;
    std::string err;
    if (!J::parse(text, file->doc, &err, LayoutReader::kMaxJsonDepth, LayoutReader::kMaxLayoutBytes)) {
        logWarning("LayoutReader: layout '%s' cannot be read: %s; an empty node stands in", name.c_str(),
            err.c_str());
        return nullptr;
    }
    if (!file->doc.IsObject()) {
        log("LayoutReader: layout '%s' is not a JSON object; an empty node stands in", name.c_str());
        return nullptr;
    }
    // An object under "root" wins even if the file also has a top-level "type". If "root" is
    // present but not an object, the file can still count as a single node through its "type".
    if (const rapidjson::Value* root = J::member(file->doc, "root"); root && root->IsObject()) {
        file->root = root;
    } else if (J::member(file->doc, "type")) {
        file->root = &file->doc; // a file that is a single node
    } else {
        log("LayoutReader: layout '%s' has no \"root\" node object; an empty node stands in", name.c_str());
        return nullptr;
    }
    if (const rapidjson::Value* tl = J::member(file->doc, "timeline")) {
        file->timeline = TimelineData::fromJson(*tl, name);
    } else {
        // A layout without a timeline gets the shared empty one instead of null, because the
        // ProjectNode branch reads timeline->duration without a null test.
        file->timeline = TimelineData::empty();
    }
    return file;
}

// Only successful parses are stored. A missing or broken layout is therefore looked up and logged
// again on each request, and is picked up once the file becomes readable, without clearing the
// cache.
LayoutFilePtr loadLayout(const std::string& layoutName) {
    auto& c = cache();
    if (auto it = c.find(layoutName); it != c.end()) return it->second;
    std::string fileName = LayoutReader::fileNameFor(layoutName);
    auto* fu = FileUtils::getInstance();
    if (!fu->isFileExist(fileName)) {
        logWarning("LayoutReader: layout '%s' not found (%s); an empty node stands in", layoutName.c_str(),
            fu->fullPathForFilename(fileName).c_str());
        return nullptr;
    }
    auto text = fu->readFile(fileName, LayoutReader::kMaxLayoutBytes);
    if (!text) {
        logWarning("LayoutReader: layout '%s' (%s) cannot be read or is over %zu bytes; an empty node stands in",
            layoutName.c_str(), fileName.c_str(), LayoutReader::kMaxLayoutBytes);
        return nullptr;
    }
    LayoutFilePtr file = parseLayout(*text, layoutName);
    if (file) c[layoutName] = file;
    return file;
}

// ---- building ----

struct BuildContext {
    // Holds names as written in the files. It serves both to detect a layout that embeds itself
    // and, through its last entry, to name the layout in log lines.
    std::vector<std::string> embedStack; // layouts being built, outermost first
    // Counts over the whole build and is not reset on entering an embedded layout.
    size_t nodes = 0;
    bool nodeLimitLogged = false;
    // Needs a non-empty stack; buildFromFile pushes the outermost name before any node is built.
    [[nodiscard]] const std::string& layout() const { return embedStack.back(); }
};

// Declared ahead because createOfType (for embedded layouts) and buildChildren both call back into
// it.
Node* buildNode(const rapidjson::Value& v, BuildContext& ctx, int depth);

// Unknown or missing text falls back to LEFT; the match is case-sensitive.
TextHAlignment parseHAlign(const std::string& s) {
    if (s == "center" || s == "centre") return TextHAlignment::CENTER;
    if (s == "right") return TextHAlignment::RIGHT;
    return TextHAlignment::LEFT;
}

TextVAlignment parseVAlign(const std::string& s) {
    if (s == "center" || s == "centre") return TextVAlignment::CENTER;
    if (s == "bottom") return TextVAlignment::BOTTOM;
    return TextVAlignment::TOP;
}

// A picture given as "path" or as {"normal": ..., "pressed": ..., "disabled": ...}.
struct Pictures {
    std::string normal, pressed, disabled;
};
// A missing member, or one that is neither string nor object, gives three empty paths. The plain
// string form fills only normal.
Pictures readPictures(const rapidjson::Value& v, const char* name) {
    Pictures p;
    const rapidjson::Value* m = J::member(v, name);
    if (!m) return p;
    if (m->IsString()) {
        p.normal.assign(m->GetString(), m->GetStringLength());
    } else if (m->IsObject()) {
        p.normal = J::getString(*m, "normal");
        p.pressed = J::getString(*m, "pressed");
        p.disabled = J::getString(*m, "disabled");
    }
    return p;
}

// Handles what is particular to each type; size, position and the like follow in applyCommon, so
// an explicit "size" is applied after any picture is loaded. A null result makes buildNode drop
// the node together with its children.
Node* createOfType(const std::string& type, const rapidjson::Value& v, BuildContext& ctx, int depth) {
    if (type == "Node" || type.empty()) return Node::create();
    if (type == "Sprite") {
        std::string pic = J::getString(v, "picture");
        Sprite* s = pic.empty() ? Sprite::create() : Sprite::create(pic);
        if (s) {
            s->setFlippedX(J::getBool(v, "flipX", false));
            s->setFlippedY(J::getBool(v, "flipY", false));
        }
        return s;
    }
    if (type == "Layout" || type == "Panel") return Layout::create();
    if (type == "Button") {
        Button* b = Button::create();
        Pictures p = readPictures(v, "pictures");
        // "picture" is a fallback for the normal state only, used when "pictures" gives none.
        if (p.normal.empty()) p.normal = J::getString(v, "picture");
        b->loadTextures(p.normal, p.pressed, p.disabled);
        b->setScale9Enabled(J::getBool(v, "scale9", false));
        b->setTitleText(J::getString(v, "title"));
        b->setTitleFontName(J::getString(v, "titleFont"));
        // The button's own current size is the default, so a layout without "titleFontSize" leaves
        // it as it was.
        b->setTitleFontSize(J::getFloat(v, "titleFontSize", b->getTitleFontSize()));
        if (auto c = J::getColor(v, "titleColor")) b->setTitleColor(Color3B(c->r, c->g, c->b));
        b->setPressedActionEnabled(J::getBool(v, "pressedAction", true));
        return b;
    }
    if (type == "Text") {
        Text* t = Text::create(J::getString(v, "text"), J::getString(v, "font"),
                               J::getFloat(v, "fontSize", Text::kDefaultFontSize));
        if (auto c = J::getColor(v, "textColor")) t->setTextColor(*c);
        if (auto s = J::getSize(v, "areaSize")) t->setTextAreaSize(*s);
        t->setTextHorizontalAlignment(parseHAlign(J::getString(v, "hAlign")));
        t->setTextVerticalAlignment(parseVAlign(J::getString(v, "vAlign")));
        return t;
    }
    if (type == "TextBMFont") return TextBMFont::create(J::getString(v, "text"), J::getString(v, "fontFile"));
    if (type == "ImageView") {
        ImageView* iv = ImageView::create(J::getString(v, "picture"));
        iv->setScale9Enabled(J::getBool(v, "scale9", false));
        iv->setFlippedX(J::getBool(v, "flipX", false));
        iv->setFlippedY(J::getBool(v, "flipY", false));
        return iv;
    }
    if (type == "LoadingBar") {
        // A bar in a layout starts full when "percent" is missing, unlike LoadingBar::create,
        // whose default is 0.
        LoadingBar* bar = LoadingBar::create(J::getString(v, "picture"), J::getFloat(v, "percent", 100.f));
        bar->setDirection(J::getString(v, "direction") == "right" ? LoadingBar::Direction::RIGHT
                                                                  : LoadingBar::Direction::LEFT);
        return bar;
    }
    if (type == "Slider") {
        Slider* s = Slider::create();
        s->loadBarTexture(J::getString(v, "bar"));
        s->loadProgressBarTexture(J::getString(v, "progress"));
        Pictures ball = readPictures(v, "ball");
        s->loadSlidBallTextures(ball.normal, ball.pressed, ball.disabled);
        s->setPercent(J::getInt(v, "percent", 0));
        return s;
    }
    if (type == "ScrollView") {
        ScrollView* sv = ScrollView::create();
        std::string dir = J::getString(v, "direction", "vertical");
        sv->setDirection(dir == "horizontal" ? ScrollView::Direction::HORIZONTAL
                         : dir == "both"     ? ScrollView::Direction::BOTH
                         : dir == "none"     ? ScrollView::Direction::NONE
                                             : ScrollView::Direction::VERTICAL);
        sv->setBounceEnabled(J::getBool(v, "bounce", false));
        return sv;
    }
    if (type == "PageView") {
        PageView* pv = PageView::create();
        pv->setCustomScrollThreshold(J::getFloat(v, "scrollThreshold", 0.f));
        return pv;
    }
    if (type == "Particle") return ParticleSystem::create(J::getString(v, "file"));
    if (type == "ProjectNode") {
        std::string file = J::getString(v, "file");
        // The stack also holds the outermost layout, so its size is 1 at the top level. With a
        // limit of 8, an embed met at size 8 is still built and one met at size 9 is refused,
        // which allows eight embedded levels under the outermost layout.
        auto inStack = std::find(ctx.embedStack.begin(), ctx.embedStack.end(), file) != ctx.embedStack.end();
        if (file.empty() || inStack ||
            static_cast<int>(ctx.embedStack.size()) > LayoutReader::kMaxEmbedDepth) {
            log("LayoutReader: layout '%s': embedded layout '%s' %s; an empty node stands in",
                ctx.layout().c_str(), file.c_str(),
                file.empty() ? "is not named"
                : inStack    ? "embeds itself"
                             : "is nested too deep");
            return Node::create();
        }
        // This local pointer keeps the embedded JSON alive while buildNode reads it, independent
        // of the cache.
        LayoutFilePtr embedded = loadLayout(file);
        if (!embedded) return Node::create();
        ctx.embedStack.push_back(file);
        // Depth is passed unchanged because the embedded root takes the place of the ProjectNode
        // instead of sitting below it. It does count as a further node, so one embed uses two of
        // the node allowance.
        Node* root = buildNode(*embedded->root, ctx, depth);
        // Popped before any return below, so later siblings may embed the same file again and log
        // lines name the outer layout.
        ctx.embedStack.pop_back();
        if (!root) return Node::create();
        // Marks the embedded root with its own layout name, so a lookup that starts inside it
        // finds this name before the outer one.
        root->addComponent(LayoutSource::create(file));
        if (J::getBool(v, "playTimeline", false) && embedded->timeline->duration > 0) {
            ActionTimeline* tl = ActionTimeline::create(embedded->timeline);
            root->runAction(tl);
            tl->gotoFrameAndPlay(0, J::getBool(v, "loop", true));
        }
        return root;
    }
    log("LayoutReader: layout '%s': unknown node type '%s' (node '%s'); a plain node stands in",
        ctx.layout().c_str(), type.c_str(), J::getString(v, "name").c_str());
    return Node::create();
}

// Most properties are set only when their key is present, so what createOfType or the embedded
// file chose survives. For an embedded root this runs twice: first with the embedded file's
// values, then with those of the embedding node, which win.
void applyCommon(Node* n, const rapidjson::Value& v, bool embeddedRoot) {
    // An embedded layout keeps its own name, size and anchor unless the embedding node sets them.
    if (const rapidjson::Value* name = J::member(v, "name"); name && name->IsString()) {
        n->setName(std::string(name->GetString(), name->GetStringLength()));
    }
    if (J::member(v, "tag")) n->setTag(J::getInt(v, "tag", Node::INVALID_TAG));
    auto* widget = dynamic_cast<Widget*>(n);
    // These types ignore "size"; a Text takes its box from "areaSize" instead.
    bool sizeIsMeasured = dynamic_cast<Text*>(n) || dynamic_cast<TextBMFont*>(n) || dynamic_cast<Sprite*>(n);
    if (auto s = J::getSize(v, "size"); s && !sizeIsMeasured) n->setContentSize(*s);
    if (auto a = J::getVec2(v, "anchor")) n->setAnchorPoint(*a);
    if (auto p = J::getVec2(v, "position")) n->setPosition(*p);
    if (const rapidjson::Value* sc = J::member(v, "scale")) {
        if (auto s = J::toVec2(*sc)) n->setScale(s->x, s->y);
    }
    // Applied after "scale", so a single axis can override it: a scale of (2, 2) with "scaleX" 3
    // ends as (3, 2).
    if (J::member(v, "scaleX")) n->setScaleX(J::getFloat(v, "scaleX", 1.f));
    if (J::member(v, "scaleY")) n->setScaleY(J::getFloat(v, "scaleY", 1.f));
    if (J::member(v, "rotation")) n->setRotation(J::getFloat(v, "rotation", 0.f));
    if (J::member(v, "visible")) n->setVisible(J::getBool(v, "visible", true));
    if (auto c = J::getColor(v, "color")) n->setColor(Color3B(c->r, c->g, c->b));
    // Ordinary nodes are set to true when the key is missing. An embedded root already got its
    // value from its own file, and applying the default again would overwrite a false there.
    if (!embeddedRoot || J::member(v, "cascadeOpacity"))
        n->setCascadeOpacityEnabled(J::getBool(v, "cascadeOpacity", true));
    if (!embeddedRoot || J::member(v, "cascadeColor"))
        n->setCascadeColorEnabled(J::getBool(v, "cascadeColor", true));
    if (J::member(v, "opacity")) {
        // Clamped before the cast because uint8_t wraps: 300 would become 44 and -5 would become
        // 251, where the clamp gives 255 and 0.
        n->setOpacity(static_cast<uint8_t>(std::clamp(J::getInt(v, "opacity", 255), 0, 255)));
    }
    if (widget) {
        if (J::member(v, "touchEnabled")) widget->setTouchEnabled(J::getBool(v, "touchEnabled", false));
        if (J::member(v, "enabled")) widget->setEnabled(J::getBool(v, "enabled", true));
        if (J::member(v, "bright")) widget->setBright(J::getBool(v, "bright", true));
        if (J::member(v, "swallowTouches")) widget->setSwallowTouches(J::getBool(v, "swallowTouches", true));
    }
    if (auto* layout = dynamic_cast<Layout*>(n)) {
        if (auto c = J::getColor(v, "backgroundColor")) {
            layout->setBackGroundColor(Color3B(c->r, c->g, c->b));
            // Without "backgroundOpacity" the alpha of the background colour is used. The opacity
            // is read only when a colour is given.
            layout->setBackGroundColorOpacity(
                static_cast<uint8_t>(std::clamp(J::getInt(v, "backgroundOpacity", c->a), 0, 255)));
        }
        std::string bg = J::getString(v, "backgroundPicture");
        // An empty path is skipped so that an embedding node without this key keeps the picture
        // set by the embedded layout.
        if (!bg.empty()) layout->setBackGroundImage(bg);
        if (J::member(v, "clipping")) layout->setClippingEnabled(J::getBool(v, "clipping", false));
    }
    if (auto* sv = dynamic_cast<ScrollView*>(n)) {
        if (auto s = J::getSize(v, "innerSize")) sv->setInnerContainerSize(*s);
    }
}

// For a ProjectNode the parent is the embedded root, so children listed on the embedding node are
// added after the embedded layout's own.
void buildChildren(Node* parent, const rapidjson::Value& v, BuildContext& ctx, int depth) {
    const rapidjson::Value* kids = J::member(v, "children");
    if (!kids) return;
    if (!kids->IsArray()) {
        log("LayoutReader: layout '%s': \"children\" of '%s' is not an array; ignored", ctx.layout().c_str(),
            parent->getName().c_str());
        return;
    }
    // The root has depth 0. With a limit of 48, a node at depth 47 still gets children at 48, and
    // those get none.
    if (depth >= LayoutReader::kMaxNodeDepth) {
        log("LayoutReader: layout '%s': nodes below '%s' are nested deeper than %d levels; left out",
            ctx.layout().c_str(), parent->getName().c_str(), LayoutReader::kMaxNodeDepth);
        return;
    }
    auto* pageView = dynamic_cast<PageView*>(parent);
    for (const rapidjson::Value& kv : kids->GetArray()) {
        Node* child = buildNode(kv, ctx, depth + 1);
        // A child that could not be built is left out and its siblings go on.
        if (!child) continue;
        int z = J::getInt(kv, "z", 0);
        auto* page = dynamic_cast<Layout*>(child);
        // Only plain panels become pages. A nested ScrollView or PageView takes the addChild path,
        // as does a child that is not a Layout.
        if (pageView && page && !dynamic_cast<ScrollView*>(child) && !dynamic_cast<PageView*>(child)) {
            page->setLocalZOrder(z);
            pageView->addPage(page);
        } else {
            parent->addChild(child, z);
        }
    }
    // Has to follow the loop: setCurrentPageIndex does nothing without pages and clamps to the
    // pages present.
    if (pageView && J::member(v, "currentPage"))
        pageView->setCurrentPageIndex(J::getInt(v, "currentPage", 0));
}

// Properties are applied before children are built, so a container has its size by the time its
// children arrive. Null means the node is skipped.
Node* buildNode(const rapidjson::Value& v, BuildContext& ctx, int depth) {
    if (!v.IsObject()) {
        log("LayoutReader: layout '%s': a node is not a JSON object; skipped", ctx.layout().c_str());
        return nullptr;
    }
    if (ctx.nodes >= LayoutReader::kMaxNodes) {
        // The flag keeps this to one line per build, since each remaining node would otherwise log
        // it.
        if (!ctx.nodeLimitLogged) {
            ctx.nodeLimitLogged = true;
            log("LayoutReader: layout '%s' has more than %zu nodes; the rest are left out",
                ctx.layout().c_str(), LayoutReader::kMaxNodes);
        }
        return nullptr;
    }
    ++ctx.nodes;
    std::string type = J::getString(v, "type", "Node");
    Node* n = createOfType(type, v, ctx, depth);
    if (!n) return nullptr;
    applyCommon(n, v, type == "ProjectNode");
    buildChildren(n, v, ctx, depth);
    return n;
}

// A failed load still gives a node marked with the layout name, so later lookups on it can say
// which layout was meant.
Node* buildFromFile(const LayoutFilePtr& file, const std::string& name) {
    if (!file) {
        Node* empty = Node::create();
        empty->addComponent(LayoutSource::create(name));
        return empty;
    }
    BuildContext ctx;
    // Pushed first so that a layout embedding itself directly is caught and ctx.layout() has an
    // entry.
    ctx.embedStack.push_back(name);
    Node* root = buildNode(*file->root, ctx, 0);
    // The root can be null when its type's create fails, as the Sprite branch allows for.
    if (!root) root = Node::create();
    root->addComponent(LayoutSource::create(name));
    return root;
}

} // namespace

std::string LayoutReader::fileNameFor(const std::string& layoutName) {
    constexpr std::string_view kExt = ".json";
    // The length test comes first because the unsigned subtraction would wrap for names shorter
    // than the extension.
    if (layoutName.size() >= kExt.size() &&
        layoutName.compare(layoutName.size() - kExt.size(), kExt.size(), kExt) == 0) {
        return layoutName;
    }
    return layoutName + std::string(kExt);
}

Node* LayoutReader::createNode(const std::string& layoutName) {
    return buildFromFile(loadLayout(layoutName), layoutName);
}

// The text is parsed on each call and is not stored under nameForLog, but layouts it embeds are
// loaded from files and cached as usual.
Node* LayoutReader::createNodeFromText(std::string_view text, const std::string& nameForLog) {
    return buildFromFile(parseLayout(text, nameForLog), nameForLog);
}

// Uses the same cache entry as createNode, so asking for both tree and timeline parses the file
// once.
ActionTimeline* LayoutReader::createTimeline(const std::string& layoutName) {
    LayoutFilePtr file = loadLayout(layoutName);
    return ActionTimeline::create(file ? file->timeline : nullptr);
}

ActionTimeline* LayoutReader::createTimelineFromText(std::string_view text, const std::string& nameForLog) {
    LayoutFilePtr file = parseLayout(text, nameForLog);
    return ActionTimeline::create(file ? file->timeline : nullptr);
}

// Trees already built are untouched, and a LayoutFile that is still held elsewhere lives until its
// last pointer goes.
void LayoutReader::clearCache() {
    cache().clear();
}

// Embedded layouts count too, since they are loaded through the same cache.
size_t LayoutReader::getCachedCount() {
    return cache().size();
}

} // namespace engine::ui
