// The views' logic without a window: a host that records what a front end would be asked
// to do, and frames drawn by the recording back end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/recording_renderer.h"
#include "render/view_state.h"
#include "session/commands.h"
#include "unit/start_crystal.h"

using namespace weissenberg;

namespace {

class RecordingHost : public ViewHost {
public:
    ViewState views_[3];
    bool open_[3] = {true, false, false};
    std::vector<std::string> consoleLines;
    int presented = 0;

    RecordingHost() {
        for (int i = 0; i < 3; ++i) {
            views_[i].kind = static_cast<ViewKind>(i);
            views_[i].width = views_[i].height = 520;
        }
    }
    ViewState& main() { return views_[0]; }
    ViewState& film(ViewKind kind) { return views_[static_cast<int>(kind)]; }

    ViewState* mainView() override { return &views_[0]; }
    ViewState* filmView(ViewKind kind) override {
        return open_[static_cast<int>(kind)] ? &views_[static_cast<int>(kind)] : nullptr;
    }
    std::vector<ViewState*> views() override {
        std::vector<ViewState*> all;
        for (int i = 0; i < 3; ++i)
            if (open_[i]) all.push_back(&views_[i]);
        return all;
    }
    void console(const std::string& line) override { consoleLines.push_back(line); }
    void postRedraw(ViewState&) override {}
    void present(ViewState&, const Frame& frame) override {
        recordFrame(frame);
        ++presented;
    }
    void setTitle(ViewState&, const std::string&) override {}
    void openFilm(ViewKind kind, const std::string& title) override {
        ViewState& v = film(kind);
        v = ViewState{};
        v.kind = kind;
        v.title = title;
        v.width = v.height = 520;
        v.pending = PendingRedraw::full;
        open_[static_cast<int>(kind)] = true;
    }
    void closeFilm(ViewKind kind) override { open_[static_cast<int>(kind)] = false; }
    void quit() override {}
    void followSpin(bool) override {}
    RgbaImage readPicture(ViewState&, const Frame& frame) override {
        RgbaImage image;
        image.width = frame.width;
        image.height = frame.height;
        image.pixels.assign(static_cast<size_t>(frame.width * frame.height * 4), 255);
        return image;
    }
    void saveFiles(const std::vector<FileToSave>&) override {}

    // What a toolkit does between events: every view that asks for a redraw draws.
    void drawPending(Session& s) {
        for (int i = 0; i < 3; ++i)
            if (open_[i] && views_[i].pending != PendingRedraw::none) drawView(*this, s, views_[i]);
    }
};

// The start crystal of the lessons, without the wire sphere (the slowest item to record).
Session startSessionWithoutSphere() {
    Session s = startCrystalSession();
    s.showEwaldSphere = false;
    return s;
}

// The pixel row of the lattice points (0 1 l) in a 520-pixel main view at the start.
int rowOfK1() { return static_cast<int>(std::floor((1.0 - 0.2 / (1.05 * 2 / 1.5418)) * 260)); }

}  // namespace

// The start crystal logs its twelve reflections at its first picture; nothing a user does
// without turning the crystal, changing the wavelength or the layers or emptying the log
// logs them again, however often the views redraw.
TEST(ViewState, RedrawsWithoutAChangeLogNothing) {
    RecordingHost host;
    Session s = startSessionWithoutSphere();
    host.main().pending = PendingRedraw::full;
    host.drawPending(s);
    ASSERT_EQ(s.log.count(), 12);
    const struct {
        const char* name;
        Effects (*command)(Session&);
    } unchanged[] = {
        {"X only redraws", [](Session& t) { return keyCommand(t, 'X', false); }},
        {"a turns the camera", [](Session& t) { return keyCommand(t, 'a', false); }},
        {"b shows the legend", [](Session& t) { return keyCommand(t, 'b', false); }},
        {"F3 lighting", [](Session& t) { return specialKeyCommand(t, kKeyF3, false); }},
        {"F6 blending", [](Session& t) { return specialKeyCommand(t, kKeyF6, false); }},
        {"Page Up zooms", [](Session& t) { return specialKeyCommand(t, kKeyPageUp, false); }},
        {"a drag turns the camera", [](Session& t) {
             mouseCommand(t, 0, 0, 10, 10);
             return motionCommand(t, 30, 40);
         }},
        {"a new size", [](Session& t) { return reshapeCommand(t, 520, 520); }},
    };
    for (const auto& c : unchanged) {
        for (int i = 0; i < 5; ++i) {
            applyEffects(host, s, c.command(s));
            host.main().pending = PendingRedraw::full;  // the toolkit's own redisplay
            host.drawPending(s);
        }
        EXPECT_EQ(s.log.count(), 12) << c.name;
    }
    // A crystal key takes one step, before any redraw.
    applyEffects(host, s, specialKeyCommand(s, kKeyUp, false));
    EXPECT_EQ(s.scanKey.orientation, s.orientation);
    const int afterTurn = s.log.count();
    host.drawPending(s);
    EXPECT_EQ(s.log.count(), afterTurn);
    // Back at rest the twelve again; z empties the log and takes the step anew.
    applyEffects(host, s, specialKeyCommand(s, kKeyDown, false));
    EXPECT_EQ(s.log.count(), afterTurn + 12);
    applyEffects(host, s, keyCommand(s, 'z', false));
    EXPECT_EQ(s.log.count(), 12);
    // A spin step is a step of its own.
    applyEffects(host, s, spinStep(s));
    EXPECT_EQ(s.scanKey.orientation, s.orientation);
}

TEST(ViewState, ARequestNeverWeakensAPendingFullRedraw) {
    const struct {
        PendingRedraw before, request, after;
    } cases[] = {
        {PendingRedraw::none, PendingRedraw::repeat, PendingRedraw::repeat},
        {PendingRedraw::none, PendingRedraw::full, PendingRedraw::full},
        {PendingRedraw::repeat, PendingRedraw::full, PendingRedraw::full},
        {PendingRedraw::full, PendingRedraw::repeat, PendingRedraw::full},
        {PendingRedraw::full, PendingRedraw::none, PendingRedraw::full},
    };
    RecordingHost host;
    for (const auto& c : cases) {
        host.main().pending = c.before;
        requestRedraw(host, &host.main(), c.request);
        EXPECT_EQ(host.main().pending, c.after) << static_cast<int>(c.before) << " " << static_cast<int>(c.request);
    }
    // A hover in the same turn as a key keeps the key's step and its new picture.
    Session s = startSessionWithoutSphere();
    host.main().pending = PendingRedraw::full;
    host.drawPending(s);
    applyEffects(host, s, specialKeyCommand(s, kKeyF3, false));
    pointerMoved(host, s, host.main(), true, 260, rowOfK1());
    EXPECT_EQ(host.main().pending, PendingRedraw::full);
    EXPECT_EQ(host.main().hoverLabel, "") << "named with the new picture, not before";
    host.drawPending(s);
    EXPECT_EQ(host.main().hoverLabel.rfind("(0 1 ", 0), 0u) << host.main().hoverLabel;
}

// The pointer's label in the main view and in a film shows the last picture again: no step,
// no scan, no new picture.
TEST(ViewState, ALabelNeverScans) {
    RecordingHost host;
    Session s = startSessionWithoutSphere();
    host.main().pending = PendingRedraw::full;
    host.drawPending(s);
    const ScanResult scanned = s.lastScan;
    const int logged = s.log.count();
    const size_t picturesBuilt = host.main().lastFrame.items.size();
    pointerMoved(host, s, host.main(), true, 260, rowOfK1());
    EXPECT_EQ(host.main().hoverLabel.rfind("(0 1 ", 0), 0u) << host.main().hoverLabel;
    EXPECT_EQ(host.main().pending, PendingRedraw::repeat);
    const int presented = host.presented;
    host.drawPending(s);
    EXPECT_EQ(host.presented, presented + 1);
    EXPECT_EQ(host.main().lastFrame.items.size(), picturesBuilt);
    EXPECT_EQ(s.log.count(), logged);
    EXPECT_EQ(s.lastScan.hits.size(), scanned.hits.size());
    EXPECT_EQ(s.lastScan.crystalAngle, scanned.crystalAngle);
    // Before its first picture a view names nothing.
    ViewState blank;
    blank.width = blank.height = 520;
    pointerMoved(host, s, blank, true, 260, rowOfK1());
    EXPECT_EQ(blank.hoverLabel, "");
    EXPECT_EQ(s.log.count(), logged);
}

// A view of a new crystal keeps nothing made from the old one.
TEST(ViewState, ANewCrystalDropsEverythingMadeFromTheOldOne) {
    RecordingHost host;
    Session s = startSessionWithoutSphere();
    s.rotationOpen = true;
    applyEffects(host, s, specialKeyCommand(s, kKeyF7, false));
    host.drawPending(s);
    applyEffects(host, s, specialKeyCommand(s, kKeyUp, false));
    host.drawPending(s);
    pointerMoved(host, s, host.main(), true, 260, rowOfK1());
    ASSERT_TRUE(host.main().hasFrame);
    ASSERT_NE(host.main().hoverLabel, "");
    ASSERT_GE(host.main().scene.generation, 0);
    for (ViewState& v : host.views_) forgetCrystal(v);
    for (const ViewState& v : host.views_) {
        EXPECT_FALSE(v.hasFrame);
        EXPECT_EQ(v.hoverLabel, "");
        EXPECT_EQ(v.scene.generation, -1);
        EXPECT_FALSE(v.scene.latticePoints);
        EXPECT_EQ(v.points.count(), 0);
        EXPECT_FALSE(v.points.spotSizes);
        EXPECT_EQ(v.pending, PendingRedraw::full);
    }
    // The next picture is the new crystal's, its first step taken there.
    Session other = newSession(makeCrystal(4, 4, 4, 90, 90, 90, 1), 1.5418);
    host.open_[1] = host.open_[2] = false;
    host.drawPending(other);
    EXPECT_TRUE(other.scanKey.taken);
    EXPECT_EQ(host.main().scene.generation, other.built.generation);
}
