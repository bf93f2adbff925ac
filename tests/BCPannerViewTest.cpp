#include "strips/BCPannerView.h"
#include "BCModelTestAccess.h"
#include "EditorTestHelpers.h"
#include "ProcessorTestHelpers.h"
#include "core/BCTreeIdentifiers.h"
#include "kit/BCColours.h"
#include "strips/BCSequencerPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using testhelpers::Mouse;

namespace
{
constexpr BCGridQuantization quarterGrid = 3; // 1/4: four cells

// The curve editor of an editor open at its default size in a real window, with an empty curve,
// snapping off and lock mode off unless a test says otherwise.
struct BCPannerViewTest : testing::Test
{
    BCPannerViewTest()
    {
        fixture.putOnDesktop();
        curve.removeUnlockedPoints(true);
        setSnap(false);
        curve.setLockActive(false);
        testhelpers::pumpMessages(20);
    }

    void setSnap(bool on)
    {
        fixture.manager().sequencer.setGridQuantizationActive(on);
        testhelpers::pumpMessages(5);
    }

    void setGrid(BCGridQuantization grid)
    {
        fixture.manager().sequencer.setGridQuantization(grid);
        testhelpers::pumpMessages(5);
    }

    // Geometry of the default size, worked out by hand: the view is 886 x 355, the margin 8.875
    // (8 whole pixels for the mouse area).
    static constexpr float m = 355.0f * 2.5f / 100.0f;
    static constexpr float W = 886.0f - 16.0f, H = 355.0f - 16.0f;
    static constexpr float Wd = 886.0f - 2.0f * m, Hd = 355.0f - 2.0f * m;

    // Where the mouse goes for a curve point, in the view's pixels.
    static juce::Point<int> at(float pos, float val)
    {
        return {juce::roundToInt(m + pos * W), juce::roundToInt(m + (1.0f - val) * H)};
    }

    // With snapping off, the pixel whose position is nearest to pos.
    static int freeX(float pos) { return juce::roundToInt(m + pos * (W - 3.55f)); }
    static float freePosition(int x) { return ((float)x - m) / (W - 3.55f); }
    static float valueAt(int y) { return 1.0f - ((float)y - m) / H; }

    std::vector<BCCurve::Point> points() const { return curve.snapshot().points; }

    // The point the curve holds at `index`, to compare by identity or to act on.
    BCCurve::PointRef pointAt(size_t index) const { return BCCurveTestAccess::point(curve, index); }

    BCCurve::PointRef add(float pos, float val, bool lock = false)
    {
        auto p = curve.addPoint(pos, val, 0, lock, true);
        testhelpers::pumpMessages(5);
        return p;
    }

    testhelpers::EditorFixture fixture;
    BCCurve& curve = fixture.manager().curve;
    BCPannerView& view = *fixture.editor().sequencerPanel->pannerView;
};
} // namespace

TEST_F(BCPannerViewTest, SitsInTheSequencerPanelWithItsMarginAndMouseArea)
{
    ASSERT_EQ(view.getBounds(), juce::Rectangle<int>(55, 38, 886, 355));
    EXPECT_FLOAT_EQ(view.margin(), m);
    EXPECT_EQ(view.mouseAreaWidth(), 870);
    EXPECT_EQ(view.mouseAreaHeight(), 339);
    EXPECT_EQ(fixture.editor().sequencerPanel->playheadView->getBounds(), juce::Rectangle<int>(64, 38, 868, 355));

    // Grid 1/4: five lines from the left to the right edge of the drawing area.
    setGrid(quarterGrid);
    ASSERT_EQ(view.gridLines.size(), 5u);
    for (int i = 0; i <= 4; ++i)
        EXPECT_NEAR(view.gridLines[(size_t)i].getStartX(), m + (float)i * Wd / 4.0f, 1e-3f);
    EXPECT_EQ(view.gridLines[0].getEndY(), 355.0f);
}

TEST_F(BCPannerViewTest, ClickOnEmptySpaceAddsAPointSnappedOrFree)
{
    setSnap(true);
    setGrid(quarterGrid);

    // Nearer to the middle line than to its neighbours: that line's position, (x - m) / W.
    const float middle = m + Wd / 2.0f;
    Mouse::click(view, {(int)middle + 40, 100});
    auto p = points();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].pos, (middle - m) / W, 1e-5f);
    EXPECT_NEAR(p[0].val, valueAt(100), 1e-5f);
    EXPECT_EQ(p[0].type, curve.settings().selectedCurve);
    EXPECT_FALSE(p[0].lock);

    // Exactly half way between two lines goes right; just short of it stays left.
    const float half = m + 1.5f * Wd / 4.0f;
    EXPECT_NEAR(view.getXposQuantized(half), (middle - m) / W, 1e-6f);
    EXPECT_NEAR(view.getXposQuantized(half - 0.01f), Wd / 4.0f / W, 1e-6f);

    setSnap(false);
    Mouse::click(view, {300, 200});
    p = points();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NEAR(p[0].pos, freePosition(300), 1e-5f);
    EXPECT_NEAR(p[0].val, valueAt(200), 1e-5f);
    // The divisor is a hundredth of the height short of W, so 1 is never reached.
    EXPECT_NEAR(view.getXposQuantized(5000.0f), (W - m) / (W - 3.55f), 1e-6f);
    EXPECT_EQ(view.getXposQuantized(-5.0f), 0.0f);
}

TEST_F(BCPannerViewTest, AClickWithinTheHitRadiusSelectsInsteadOfAdding)
{
    auto target = add(0.5f, 0.5f);
    const auto centre = at(0.5f, 0.5f);

    // 15 pixels is 0.017 in position units: a hit, which adds nothing and lights the point.
    Mouse::moveTo(view, centre + juce::Point<int>(15, 0));
    EXPECT_EQ(view.hoveredPoint, target);
    Mouse::click(view, centre + juce::Point<int>(15, 0));
    EXPECT_EQ(points().size(), 1u);

    // 20 pixels is 0.023: a miss, so a click adds a point.
    Mouse::moveTo(view, centre + juce::Point<int>(20, 0));
    EXPECT_EQ(view.hoveredPoint, nullptr);
    Mouse::click(view, centre + juce::Point<int>(20, 0));
    EXPECT_EQ(points().size(), 2u);

    // Of two points at the same distance the earlier in the list wins.
    curve.removeUnlockedPoints(true);
    auto left = add(0.49f, 0.5f);
    add(0.51f, 0.5f);
    EXPECT_EQ(view.pointAt({m + 0.5f * W, m + 0.5f * H}), left);
    curve.removeUnlockedPoints(true);
    EXPECT_EQ(view.pointAt({m + 0.5f * W, m + 0.5f * H}), nullptr);
}

TEST_F(BCPannerViewTest, AddingAtATakenRoundedPositionRemovesEveryPointThere)
{
    add(0.499f, 0.2f);
    add(0.501f, 0.3f);
    add(0.504f, 0.4f);
    add(0.7f, 0.4f);

    const int x = freeX(0.5f);
    ASSERT_EQ(std::round(freePosition(x) * 100.0f), 50.0f);
    Mouse::click(view, {x, 50});

    const auto p = points();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NEAR(p[0].val, valueAt(50), 1e-5f);
    EXPECT_EQ(p[1].pos, 0.7f);
}

TEST_F(BCPannerViewTest, DraggingAPointPastItsNeighbourResortsAndOntoItRemovesIt)
{
    auto dragged = add(0.2f, 0.5f);
    add(0.4f, 0.5f);
    add(0.6f, 0.5f);

    Mouse::drag(view, {freeX(0.2f), at(0.2f, 0.5f).y}, {freeX(0.5f), at(0.5f, 0.8f).y}, 2);
    auto p = points();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(pointAt(1), dragged);
    EXPECT_NEAR(p[1].pos, freePosition(freeX(0.5f)), 1e-5f);
    EXPECT_NEAR(p[1].val, valueAt(at(0.5f, 0.8f).y), 1e-5f);
    EXPECT_EQ(p[0].pos, 0.4f);
    EXPECT_EQ(view.selectedPoint, nullptr);

    // Onto the neighbour's rounded position: the neighbour goes.
    Mouse::drag(view, {freeX(0.5f), at(0.5f, 0.8f).y}, {freeX(0.6f), at(0.6f, 0.8f).y}, 1);
    p = points();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(pointAt(1), dragged);
    EXPECT_EQ(p[0].pos, 0.4f);

    // A locked point does not move.
    auto locked = add(0.1f, 0.5f, true);
    Mouse::drag(view, at(0.1f, 0.5f), at(0.1f, 0.9f), 2);
    EXPECT_EQ(locked->val, 0.5f);
}

TEST_F(BCPannerViewTest, CurveListenersRunWithTheCurveUnlockedWhilePointsAreDraggedAndAdded)
{
    auto dragged = add(0.2f, 0.5f);
    add(0.46f, 0.5f);
    add(0.6f, 0.3f);
    testhelpers::CurveLockProbe probe(curve);

    // Ten steps of 0.04, past the 0.46 point and onto the 0.6 one, which goes at the last step.
    Mouse::drag(view, {freeX(0.2f), at(0.2f, 0.5f).y}, {freeX(0.6f), at(0.6f, 0.8f).y}, 10);
    ASSERT_EQ(points().size(), 2u);
    EXPECT_EQ(pointAt(1), dragged);
    EXPECT_EQ(points()[0].pos, 0.46f);
    EXPECT_EQ(probe.calls, 11) << "a shape notification per step and one for the removal";

    // A point added onto the 0.46 point takes its place.
    Mouse::click(view, {freeX(0.46f), 60});
    ASSERT_EQ(points().size(), 2u);
    EXPECT_NEAR(points()[0].val, valueAt(60), 1e-5f);
    EXPECT_EQ(probe.calls, 13);

    EXPECT_EQ(probe.underLock, 0);
}

TEST_F(BCPannerViewTest, RightClickAndDoubleClickDelete)
{
    add(0.3f, 0.5f);
    add(0.6f, 0.5f, true);

    // Right click removes, locked or not; on empty space it adds nothing.
    Mouse::rightClick(view, at(0.3f, 0.5f));
    EXPECT_EQ(points().size(), 1u);
    Mouse::rightClick(view, at(0.3f, 0.2f));
    EXPECT_EQ(points().size(), 1u);

    // In lock mode a right click toggles the lock instead.
    curve.setLockActive(true);
    Mouse::rightClick(view, at(0.6f, 0.5f));
    ASSERT_EQ(points().size(), 1u);
    EXPECT_FALSE(points()[0].lock);

    // A double click removes the point also when it is locked, and in lock mode.
    curve.togglePointLock(pointAt(0));
    Mouse::doubleClick(view, at(0.6f, 0.5f));
    EXPECT_TRUE(points().empty());

    // On empty space, with snapping off, the first press adds a point and the double click
    // takes it away again.
    curve.setLockActive(false);
    Mouse::doubleClick(view, at(0.4f, 0.4f));
    EXPECT_TRUE(points().empty());
}

TEST_F(BCPannerViewTest, LockModeTogglesPointsAndAddsNothing)
{
    auto point = add(0.5f, 0.5f);
    curve.setLockActive(true);

    Mouse::click(view, at(0.5f, 0.5f));
    EXPECT_TRUE(point->lock);
    Mouse::click(view, at(0.5f, 0.5f));
    EXPECT_FALSE(point->lock);
    Mouse::click(view, at(0.2f, 0.5f));
    EXPECT_EQ(points().size(), 1u);

    // A drag in lock mode moves nothing; its press toggles the lock.
    Mouse::drag(view, at(0.5f, 0.5f), at(0.7f, 0.9f), 2);
    EXPECT_EQ(point->pos, 0.5f);
    EXPECT_EQ(point->val, 0.5f);
    EXPECT_TRUE(point->lock);

    // Out of lock mode the locked point still stays; unlocked, it is dragged, and the release
    // saves the move.
    curve.setLockActive(false);
    Mouse::drag(view, at(0.5f, 0.5f), at(0.5f, 0.9f), 2);
    EXPECT_EQ(point->val, 0.5f);
    curve.togglePointLock(point);
    Mouse::drag(view, at(0.5f, 0.5f), at(0.5f, 0.9f), 2);
    const auto stored = fixture.processor->parameters.state.getChildWithName(BCTreeIdentifiers::noAutoParent);
    EXPECT_FLOAT_EQ((float)(double)stored[BCTreeIdentifiers::indexed(BCTreeIdentifiers::pointVal, 0)], point->val);
    EXPECT_GT(point->val, 0.85f);
}

TEST_F(BCPannerViewTest, APointRemovedByAnotherThreadDuringADragIsLetGo)
{
    auto point = add(0.5f, 0.5f);
    Mouse::press(view, at(0.5f, 0.5f));
    EXPECT_EQ(view.selectedPoint, point);

    // Endless mode regenerates the curve on the audio thread meanwhile.
    testhelpers::runOnWorkerThread([this] { curve.generateRandomCurve(); });
    const auto regenerated = points();
    Mouse::moveHeld(view, at(0.3f, 0.9f));
    Mouse::release(view, at(0.3f, 0.9f));

    EXPECT_EQ(view.selectedPoint, nullptr);
    const auto after = points();
    ASSERT_EQ(after.size(), regenerated.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].pos, regenerated[i].pos);

    // The rebuild that followed forgot the hovered point too.
    Mouse::moveTo(view, at(0.5f, 0.5f));
    testhelpers::runOnWorkerThread([this] { curve.removeUnlockedPoints(true); });
    testhelpers::pumpUntil([this] { return view.hoveredPoint == nullptr; });
    EXPECT_EQ(view.hoveredPoint, nullptr);
}

TEST_F(BCPannerViewTest, PathIsRebuiltOnTheMessageThreadAndWhenShownAgain)
{
    curve.setCurveShape(BCShapes::sine);
    ASSERT_TRUE(testhelpers::pumpUntil([this] { return !view.curvePath.isEmpty(); }));
    const auto sine = view.curvePath.toString();
    // 1001 vertices over the unit square, the curve's value turned upside down.
    EXPECT_EQ(view.curvePath.getBounds().getX(), 0.0f);
    EXPECT_NEAR(view.curvePath.getBounds().getRight(), 1.0f, 1e-4f);

    // Changed from another thread: the rebuild still happens, on the message thread.
    testhelpers::runOnWorkerThread([this] { curve.setCurveShape(BCShapes::rectangle); });
    ASSERT_TRUE(testhelpers::pumpUntil([&] { return view.curvePath.toString() != sine; }));
    const auto rectangle = view.curvePath.toString();

    // Changed while hidden (the MIDI output panel is open): rebuilt when shown again.
    view.setVisible(false);
    curve.setCurveShape(BCShapes::sine);
    testhelpers::pumpMessages(30);
    EXPECT_EQ(view.curvePath.toString(), rectangle);
    view.setVisible(true);
    EXPECT_EQ(view.curvePath.toString(), sine);

    // Changed while the window was off screen: the first paint brings the path up to date.
    auto& editor = fixture.editor();
    editor.removeFromDesktop();
    curve.setCurveShape(BCShapes::rectangle);
    testhelpers::pumpMessages(30);
    EXPECT_EQ(view.curvePath.toString(), sine);
    editor.createComponentSnapshot(editor.getLocalBounds());
    EXPECT_EQ(view.curvePath.toString(), rectangle);
    fixture.putOnDesktop();

    // An empty curve has no path.
    curve.removeUnlockedPoints(true);
    testhelpers::pumpMessages(30);
    EXPECT_TRUE(view.curvePath.isEmpty());
}

TEST_F(BCPannerViewTest, TheCurveNeverCallsIntoAClosedEditor)
{
    // A change on another thread just before the editor closes leaves a rebuild pending.
    testhelpers::runOnWorkerThread([this] { curve.setCurveShape(BCShapes::sawtooth); });
    fixture.close();
    testhelpers::pumpMessages(30);
    testhelpers::runOnWorkerThread([this] { curve.generateRandomCurve(); });
    curve.updateUI();
    testhelpers::pumpMessages(30);

    // A new editor takes the callback over.
    auto& editor = fixture.open();
    auto& newView = *editor.sequencerPanel->pannerView;
    fixture.putOnDesktop();
    EXPECT_TRUE(testhelpers::pumpUntil([&] { return !newView.curvePath.isEmpty(); }));
}

TEST_F(BCPannerViewTest, OutOfRangeModelValuesNeitherCrashNorDrawNaN)
{
    add(0.2f, 0.3f);
    add(0.7f, 0.8f);
    const float nan = std::numeric_limits<float>::quiet_NaN();

    BCModelTestAccess::gridQuantization(fixture.manager().sequencer).store((BCGridQuantization)200);
    view.updateGrid();
    EXPECT_EQ(view.gridLines.size(), 65u);
    BCCurveTestAccess::setValuesRange(curve, {nan, nan});
    for (const auto range : {juce::Range<double>(std::nan(""), 1e300), juce::Range<double>(-50.0, -20.0),
                             juce::Range<double>(90.0, 80.0)})
    {
        view.loopRangeChanged(range);
        const auto image = view.createComponentSnapshot(view.getLocalBounds());
        // The points are still drawn where they belong.
        const auto point = at(0.2f, 0.3f);
        EXPECT_GT(image.getPixelAt(point.x, point.y).getAlpha(), 0);
    }
    BCCurveTestAccess::setValuesRange(curve, {0.0f, 1.0f});
    BCModelTestAccess::gridQuantization(fixture.manager().sequencer).store(BCGridQuantizations::sixteenth);
}

TEST_F(BCPannerViewTest, ADrawnPointChangesWhatTheProcessorPlays)
{
    auto& processor = *fixture.processor;
    processor.prepareToPlay(44100.0, 512);
    fixture.manager().playhead.setSyncToHost(false, false);

    const auto rightLevel = [&processor]
    {
        float level = 0.0f;
        for (int block = 0; block < 4; ++block)
        {
            auto buffer = testhelpers::testSignal(2, 512, block * 512);
            testhelpers::runBlock(processor, buffer);
            level = buffer.getMagnitude(1, 0, 512);
        }
        return level;
    };

    // An empty curve pans to the centre: both sides sound.
    const float before = rightLevel();
    EXPECT_GT(before, 0.1f);

    // One point at the top holds the value 1 everywhere: full left.
    Mouse::click(view, {400, 9});
    ASSERT_EQ(points().size(), 1u);
    EXPECT_GT(points()[0].val, 0.99f);
    EXPECT_LT(rightLevel(), 0.01f);
}

// Largest difference of any channel between two images of one size.
int largestDifference(const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            largest = std::max({largest, std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                std::abs(p.getBlue() - q.getBlue()), std::abs(p.getAlpha() - q.getAlpha())});
        }
    return largest;
}

TEST_F(BCPannerViewTest, PaintsFromItsKeptLayersWhatItWouldDrawAfresh)
{
    juce::Random random(7);
    for (int i = 0; i < 24; ++i)
        curve.addPoint(((float)i + random.nextFloat() * 0.8f) / 24.0f, random.nextFloat(),
                       (BCCurve::Point::Type)random.nextInt(3), false, false);
    curve.setLockActive(true);
    testhelpers::pumpMessages(20);

    // The second paint of an unchanged curve comes from the layers; a resize draws afresh. Each
    // check leaves the layers drawn, so that the next one sees whether they followed the change.
    const auto snapshot = [this] { return view.createComponentSnapshot(view.getLocalBounds(), true, 1.0f); };
    const auto expectSameAsFresh = [&](const char* after)
    {
        testhelpers::pumpMessages(10);
        snapshot();
        const auto kept = snapshot();
        view.resized();
        EXPECT_LE(largestDifference(kept, snapshot()), 10) << after;
        snapshot();
        return kept;
    };

    const auto before = expectSameAsFresh("a new curve");
    // Locking a point changes no path: the layers must still follow, however it was locked.
    const auto twelfth = pointAt(12);
    const auto target = at(twelfth->pos, twelfth->val);
    Mouse::click(view, target);
    ASSERT_TRUE(twelfth->lock);
    const auto locked = expectSameAsFresh("a click in lock mode");
    EXPECT_GT(largestDifference(before, locked), 100);
    curve.togglePointLock(pointAt(3));
    EXPECT_GT(largestDifference(locked, expectSameAsFresh("a lock set in the model")), 100);

    Mouse::moveTo(view, target);
    expectSameAsFresh("hovering");
    for (const auto range : {juce::Range<double>(8.0, 20.0), juce::Range<double>(24.0, 56.0)})
    {
        fixture.manager().playhead.setLoopRange(range);
        expectSameAsFresh("a new loop range");
    }
    Mouse::moveTo(view, {3, 3});
    curve.setLockActive(false);
}

TEST_F(BCPannerViewTest, Snapshots)
{
    auto& editor = fixture.editor();
    curve.setCurveShape(BCShapes::sine);
    testhelpers::pumpMessages(30);
    testhelpers::saveSnapshot(view, "curve-sine");
    testhelpers::saveSnapshot(editor, "editor-curve-sine");

    curve.setComplexity(2);
    setSnap(false);
    curve.generateRandomCurve();
    fixture.manager().playhead.setLoopRange({16.0, 40.0});
    curve.setValuesRange({0.2f, 0.9f});
    testhelpers::pumpMessages(30);
    testhelpers::saveSnapshot(view, "curve-random");

    curve.setValuesRange({0.0f, 1.0f});
    curve.setCurveShape(BCShapes::sawtooth);
    testhelpers::pumpMessages(30);
    curve.togglePointLock(pointAt(1));
    Mouse::moveTo(view, at(pointAt(2)->pos, pointAt(2)->val));
    const auto image = testhelpers::saveSnapshot(view, "curve-locked");

    // The locked point inside the loop strip is filled white.
    const auto locked = at(pointAt(1)->pos, pointAt(1)->val);
    EXPECT_TRUE(testhelpers::near(image.getPixelAt(locked.x, locked.y), BCColours::whiteText, 8));
}

namespace
{
// A curve editor on its own, in a window of its own, with no sequencer panel or editor around it:
// whatever it edits reaches the state tree and the undo history through it and the curve alone.
struct BCPannerViewAloneTest : testing::Test
{
    BCPannerViewAloneTest()
    {
        // The state child exists before the first edit, so that an undo step holds the edit only.
        manager.state.loadState();
        curve.removeUnlockedPoints(true);
        manager.sequencer.setGridQuantizationActive(false);
        curve.setLockActive(false);
        processor->undoManager.clearUndoHistory();

        view.setBounds(0, 0, 886, 355);
        view.setTopLeftPosition(20, 20);
        view.setVisible(true);
        view.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        testhelpers::pumpMessages(20);
    }

    ~BCPannerViewAloneTest() override { view.removeFromDesktop(); }

    int undoSteps() const { return processor->undoManager.getUndoDescriptions().size(); }

    // The points as the state tree holds them.
    std::vector<testhelpers::PointRow> stored() const
    {
        return testhelpers::storedPoints(
            processor->parameters.state.getChildWithName(BCTreeIdentifiers::noAutoParent));
    }

    std::vector<testhelpers::PointRow> points() const { return testhelpers::pointsOf(curve); }

    // Where the mouse grabs a point the curve holds.
    static juce::Point<int> on(const testhelpers::PointRow& p)
    {
        return BCPannerViewTest::at(std::get<0>(p), std::get<1>(p));
    }

    // One gesture: the tree holds what the curve holds, in one more undo step, which undo takes
    // back and redo brings again.
    void expectOneSavedUndoStep(const std::function<void()>& gesture)
    {
        const auto before = points();
        const int steps = undoSteps();
        gesture();
        const auto after = points();
        EXPECT_NE(after, before);
        EXPECT_EQ(stored(), after) << "saved at the end of the gesture";
        EXPECT_EQ(undoSteps(), steps + 1) << "one undo step";

        ASSERT_TRUE(manager.state.undo());
        EXPECT_EQ(points(), before);
        EXPECT_EQ(stored(), before);
        ASSERT_TRUE(manager.state.redo());
        EXPECT_EQ(points(), after);
        testhelpers::pumpMessages(5);
    }

    std::unique_ptr<BCProcessor> processor = std::make_unique<BCProcessor>();
    BCManager& manager = processor->manager;
    BCCurve& curve = manager.curve;
    BCPannerView view{manager};
};
} // namespace

TEST_F(BCPannerViewAloneTest, EachGestureIsOneUndoStepAndReachesTheStateTree)
{
    using T = BCPannerViewTest;
    const auto gesture = [this](const char* what, const std::function<void()>& act)
    {
        SCOPED_TRACE(what);
        expectOneSavedUndoStep(act);
    };

    gesture("a click on empty space adds a point", [&] { Mouse::click(view, T::at(0.3f, 0.5f)); });
    ASSERT_EQ(points().size(), 1u);

    gesture("a drag of many moves", [&] { Mouse::drag(view, on(points()[0]), T::at(0.7f, 0.8f), 20); });
    ASSERT_EQ(points().size(), 1u);
    EXPECT_GT(std::get<0>(points()[0]), 0.65f);

    const juce::Point<int> below(T::freeX(0.5f), view.getHeight() + 40);
    gesture("a drag released outside the view", [&] { Mouse::drag(view, on(points()[0]), below, 12); });
    EXPECT_EQ(std::get<1>(points()[0]), 0.0f);

    gesture("a second point", [&] { Mouse::click(view, T::at(0.2f, 0.6f)); });
    ASSERT_EQ(points().size(), 2u);
    gesture("a right click removes it", [&] { Mouse::rightClick(view, on(points()[0])); });
    ASSERT_EQ(points().size(), 1u);

    curve.setLockActive(true);
    const auto kept = points()[0];
    gesture("a click in lock mode locks the point", [&] { Mouse::click(view, on(kept)); });
    EXPECT_TRUE(std::get<3>(points()[0]));
    curve.setLockActive(false);

    // Its presses make no step, its removal one.
    const int steps = undoSteps();
    Mouse::doubleClick(view, on(kept));
    EXPECT_TRUE(points().empty());
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(undoSteps(), steps + 1);
    ASSERT_TRUE(manager.state.undo());
    ASSERT_EQ(points().size(), 1u);
    EXPECT_TRUE(std::get<3>(points()[0]));
}
