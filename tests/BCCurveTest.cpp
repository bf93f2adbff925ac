/*
 * Drives a BCCurve owned by a full BCProcessor and checks its points, its notifications, its undo
 * transactions and its behaviour across threads. The fixture gives every test an empty curve with
 * no shape and a fixed random seed. A Recorder captures listener calls as text, and the repaint
 * callback is counted separately. opensTransaction tells whether an operation began its own undo
 * step. The tests cover stock shapes, point edits, random curves on the sequencer's grid, value
 * ranges and their limits, and an audio-thread reader or callback clearer running while the
 * message thread changes the curve.
 */
#include "BCModelTestAccess.h"
#include "ProcessorTestHelpers.h"
#include "core/BCProcessor.h"
#include "core/BCTreeIdentifiers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Types are plain numbers, so the stored point type can be compared and printed directly.
constexpr BCCurve::Point::Type linear = 0, sCurve = 1, step = 2;
constexpr float nanValue = std::numeric_limits<float>::quiet_NaN();
constexpr float infValue = std::numeric_limits<float>::infinity();

// A point to add through addPoint, unlocked and linear unless the table says otherwise.
struct P
{
    float pos, val;
    BCCurve::Point::Type type = linear;
    bool lock = false;
};

// processor is declared before the references to its members, so curve and sequencer bind to an
// object that is already constructed; log follows curve for the same reason.
struct BCCurveTest : testing::Test
{
    BCCurveTest()
    {
        // A fixed seed makes the random-curve tests repeat the same draws on every run.
        curve.setRandomSeed(1234);
        // The tests draw their own points, from none: a new instance starts with the stock sine.
        BCCurveTestAccess::clearPoints(curve);
        BCCurveTestAccess::setShape(curve, BCShapes::none);
    }

    void setPoints(const std::vector<P>& ps)
    {
        // The points are added without update, so setPoints itself sends no notification and
        // changes no shape, leaving log and repaint counts to the step under test.
        BCCurveTestAccess::clearPoints(curve);
        for (const auto& p : ps)
            curve.addPoint(p.pos, p.val, p.type, p.lock, false);
    }

    // Positions in list order, which the curve keeps sorted.
    std::vector<float> positions() const { return testhelpers::positionsOf(curve); }
    // The points as the curve holds them, to compare by identity.
    std::vector<BCCurve::PointRef> handles() const { return BCCurveTestAccess::points(curve); }

    // True when the operation began a new undo transaction: an action performed after it no longer
    // joins the transaction that was open before it.
    bool opensTransaction(const std::function<void()>& op)
    {
        // The probe writes around op give the open transactions an action each; the second write
        // lands in whichever transaction op left open, and that is the name read at the end.
        auto& undo = processor.undoManager;
        undo.beginNewTransaction("before");
        scratch.setProperty("probe", ++probe, &undo);
        op();
        scratch.setProperty("probe", ++probe, &undo);
        return undo.getCurrentTransactionName() != "before";
    }

    BCProcessor processor;
    BCCurve& curve = processor.manager.curve;
    BCSequencer& sequencer = processor.manager.sequencer;
    // Records listener calls as text such as "triggerCurveShapeChanged 3", where the number is the
    // shape's int value, formatted as on the event check in the stock-shapes test.
    testhelpers::Recorder log{curve};
    // A tree outside the processor state, written only by the probe.
    juce::ValueTree scratch{"scratch"};
    int probe = 0;
};

bool isUnit(float v)
{
    return std::isfinite(v) && v >= 0.0f && v <= 1.0f;
}
} // namespace

// ---- stock shapes ------------------------------------------------------------------------------

TEST_F(BCCurveTest, StockShapesHaveTheirPointsAndValues)
{
    struct Row
    {
        BCShapes shape;
        size_t count;
        BCCurve::Point::Type type;
        std::vector<std::pair<float, float>> samples;
    };
    // The none shape has no points, so it reads like an empty curve, 0.5. The sine's 0.0625 reads
    // 0.1 because it is a quarter of an S-curve rise from 0 to 1.
    const Row rows[] = {
        {BCShapes::sine,
         5,
         sCurve,
         {{0.0f, 0.0f},
          {0.0625f, 0.1f},
          {0.125f, 0.5f},
          {0.25f, 1.0f},
          {0.375f, 0.5f},
          {0.5f, 0.0f},
          {0.75f, 1.0f},
          {0.875f, 0.5f},
          {1.0f, 0.0f}}},
        {BCShapes::rectangle,
         5,
         step,
         {{0.0f, 0.0f},
          {0.1f, 0.0f},
          {0.25f, 0.0f},
          {0.3f, 1.0f},
          {0.6f, 0.0f},
          {0.8f, 1.0f},
          {0.9995f, 0.0f}}},
        {BCShapes::sawtooth,
         4,
         linear,
         {{0.25f, 0.5f}, {0.5f, 1.0f}, {0.501f, 0.001f}, {0.75f, 0.249f / 0.499f}, {1.0f, 1.0f}}},
        {BCShapes::none, 0, linear, {{0.3f, 0.5f}}},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "shape " << (int)row.shape);
        // Two unlocked points are laid down first so each shape must replace them.
        setPoints({{0.4f, 0.4f}, {0.6f, 0.6f}});
        log.clear();

        curve.setCurveShape(row.shape);

        // The count shows the old unlocked points are gone, not kept beside the stock ones.
        ASSERT_EQ(handles().size(), row.count);
        for (const auto& p : handles())
        {
            EXPECT_EQ(p->type, row.type);
            EXPECT_FALSE(p->lock);
        }
        for (auto [x, expected] : row.samples)
            EXPECT_NEAR(curve.getValueAtPosition(x), expected, 1e-5f) << "at " << x;

        EXPECT_EQ(curve.settings().shape, row.shape);
        // One event per shape change, and no repaint-only or range events.
        EXPECT_EQ(log.events,
                  std::vector<std::string>{"triggerCurveShapeChanged " + std::to_string((int)row.shape)});
    }
}

TEST_F(BCCurveTest, ShapesKeepLockedPointsAndPutStockPointsBeforeThem)
{
    // The 0.3 point is unlocked and goes; the locked points at 0.25 and 0.6 stay.
    setPoints({{0.25f, 0.9f, linear, true}, {0.3f, 0.3f}, {0.6f, 0.1f, step, true}});
    const auto lockedAtQuarter = handles()[0];

    curve.setCurveShape(BCShapes::sine);

    // The sine's stock point at 0.25 lands on a locked point's position, giving two entries at
    // 0.25.
    EXPECT_EQ(positions(), (std::vector<float>{0.0f, 0.25f, 0.25f, 0.5f, 0.6f, 0.75f, 1.0f}));
    EXPECT_FALSE(handles()[1]->lock) << "the stock point goes before the locked one";
    // The locked point is the same object as before, not a copy with equal fields.
    EXPECT_EQ(handles()[2], lockedAtQuarter);
    EXPECT_EQ(handles()[2]->val, 0.9f);
    EXPECT_TRUE(handles()[4]->lock);
}

// ---- point list -------------------------------------------------------------------------------

TEST_F(BCCurveTest, AddPointKeepsThePointsSortedAndInsertsBeforeEqualPositions)
{
    const auto a = curve.addPoint(0.5f, 0.1f, linear, false, false);
    const auto b = curve.addPoint(0.2f, 0.2f, linear, false, false);
    const auto c = curve.addPoint(0.9f, 0.3f, linear, false, false);
    // d goes before a at 0.5 although added later, so a new point is placed ahead of any at its
    // position.
    const auto d = curve.addPoint(0.5f, 0.4f, step, true, false);
    const auto e = curve.addPoint(0.0f, 0.5f, linear, false, false);

    EXPECT_EQ(handles(), (std::vector<BCCurve::PointRef>{e, b, d, a, c}));
    EXPECT_EQ(d->type, step);
    EXPECT_TRUE(d->lock);
    // Points added with update false leave the log empty.
    EXPECT_TRUE(log.events.empty()) << "without update nothing is notified";

    BCCurveTestAccess::setShape(curve, BCShapes::sine);
    // Adding with update clears the shape to none, since the curve no longer matches a stock
    // shape, and sends one event with 3, the value of none.
    curve.addPoint(0.7f, 0.5f, linear, false, true);
    EXPECT_EQ(curve.settings().shape, BCShapes::none);
    EXPECT_EQ(log.events, std::vector<std::string>{"triggerCurveShapeChanged 3"});
}

TEST_F(BCCurveTest, RemovePointRemovesThatVeryPointAndAlwaysNotifies)
{
    int repaints = 0;
    curve.setRepaintCallback([&] { ++repaints; });
    // The two points are equal in every field, so only identity can tell which one is removed.
    setPoints({{0.5f, 0.1f}, {0.5f, 0.1f}});
    const auto second = handles()[1];

    curve.removePoint(second);
    ASSERT_EQ(handles().size(), 1u);
    EXPECT_NE(handles()[0], second) << "an equal point is not the same point";

    // second is no longer held, so nothing is removed, yet a repaint and a shape event still
    // follow; that is why repaints reaches 2.
    curve.removePoint(second);
    EXPECT_EQ(handles().size(), 1u);
    EXPECT_EQ(repaints, 2);
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"triggerCurveShapeChanged 3", "triggerCurveShapeChanged 3"}));
}

// ---- the curve editor's point edits -------------------------------------------------------------

TEST_F(BCCurveTest, MovingAPointPutsItInPlaceAndNotifiesOnceWithTheLockFree)
{
    using Edit = BCCurve::PointEdit;
    // Four unlocked points spaced 0.2 apart, used for moves past one or two neighbours.
    const std::vector<P> four{{0.2f, 0.5f}, {0.4f, 0.5f}, {0.6f, 0.5f}, {0.8f, 0.5f}};
    // Added later, the 0.1 point goes before the 0.9 one.
    const std::vector<P> stack{{0.2f, 0.5f}, {0.6f, 0.9f}, {0.6f, 0.1f}, {0.8f, 0.5f}};

    struct Row
    {
        const char* what;
        std::vector<P> before;
        size_t moved;
        float pos, val;
        std::vector<size_t> order; // where each point was before, in the list's new order
    };
    // A point moved onto a neighbour's position from the left stays before it, and one moved onto
    // a stack from the right stays after the whole stack. Stacked points never swap among
    // themselves.
    const Row rows[] = {
        {"between its neighbours", four, 1, 0.5f, 0.9f, {0, 1, 2, 3}},
        {"past two points to the right", four, 1, 0.7f, 0.1f, {0, 2, 1, 3}},
        {"past the first point to the left", four, 2, 0.1f, 0.1f, {2, 0, 1, 3}},
        {"onto its neighbour's position it stays in place", four, 1, 0.6f, 0.1f, {0, 1, 2, 3}},
        {"to the end", four, 0, 1.0f, 0.1f, {1, 2, 3, 0}},
        {"past stacked points, which keep their order", stack, 0, 0.7f, 0.3f, {1, 2, 0, 3}},
        {"back past stacked points, which keep their order", stack, 3, 0.5f, 0.3f, {0, 3, 1, 2}},
        {"onto stacked points from the right it stays after them", stack, 3, 0.6f, 0.3f, {0, 1, 2, 3}},
    };

    // The probe counts the edits it sees and how many of them happened while the curve's lock was
    // held.
    testhelpers::CurveLockProbe lockProbe(curve);
    int repaints = 0, repaintsUnderLock = 0;
    curve.setRepaintCallback(
        [&]
        {
            ++repaints;
            // The repaint callback must run only after the curve releases its lock; otherwise a
            // view calling back into the curve could wait on itself.
            repaintsUnderLock += testhelpers::curveLockIsFree(curve) ? 0 : 1;
        });

    // A move is told once, to the shape buttons (the shape stays) and the editor; anything else
    // not at all.
    const auto move = [&](const BCCurve::PointRef& point, float pos, float val, Edit expected)
    {
        // Setting the sine first shows that a move keeps the shape: the event carries 0 rather
        // than 3.
        BCCurveTestAccess::setShape(curve, BCShapes::sine);
        log.clear();
        repaints = 0;
        EXPECT_EQ(curve.movePoint(point, pos, val), expected);
        // Only a move that returns done repaints or notifies; locked and gone return without any
        // event.
        const bool done = expected == Edit::done;
        EXPECT_EQ(repaints, done ? 1 : 0);
        EXPECT_EQ(log.events, done ? testhelpers::Texts{"triggerCurveShapeChanged 0"} : testhelpers::Texts{});
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        setPoints(row.before);
        const auto before = handles();
        const auto point = before[row.moved];

        move(point, row.pos, row.val, Edit::done);
        std::vector<BCCurve::PointRef> expected;
        for (const auto i : row.order)
            expected.push_back(before[i]);
        EXPECT_EQ(handles(), expected);
        EXPECT_EQ(point->pos, row.pos);
        EXPECT_EQ(point->val, row.val);
    }

    // Outside the unit, or NaN: limited.
    setPoints(four);
    auto point = handles()[2];
    // NaN moves to 0 and a value of 2 is limited to 1, so the point also moves to the front of the
    // list.
    move(point, nanValue, 2.0f, Edit::done);
    EXPECT_EQ(handles().front(), point);
    EXPECT_EQ(point->pos, 0.0f);
    EXPECT_EQ(point->val, 1.0f);
    // 3 is limited to 1 and -1 to 0, moving the point to the back.
    move(point, 3.0f, -1.0f, Edit::done);
    EXPECT_EQ(handles().back(), point);
    EXPECT_EQ(point->pos, 1.0f);
    EXPECT_EQ(point->val, 0.0f);

    // A locked point, and one the curve no longer holds, stay where they are.
    setPoints({{0.2f, 0.5f, linear, true}, {0.4f, 0.5f}});
    move(handles()[0], 0.7f, 0.1f, Edit::locked);
    const auto stranger = std::make_shared<BCCurve::Point>();
    // A point made outside the curve is reported gone and left unchanged, still at its default
    // position 0.
    move(stranger, 0.7f, 0.1f, Edit::gone);
    EXPECT_EQ(stranger->pos, 0.0f);
    EXPECT_EQ(positions(), (std::vector<float>{0.2f, 0.4f}));
    EXPECT_EQ(handles()[0]->val, 0.5f);

    // Ten is the number of moves that returned done: eight rows plus the two limited moves. The
    // locked and gone moves add nothing.
    EXPECT_EQ(lockProbe.calls, 10);
    EXPECT_EQ(lockProbe.underLock, 0);
    EXPECT_EQ(repaintsUnderLock, 0);
    curve.setRepaintCallback({});
}

TEST_F(BCCurveTest, LockToggleAndDuplicateRemovalAreOneChangeEach)
{
    // Of the points at 0.5 once rounded to hundredths, the 0.5 one stays, the locked one goes too.
    setPoints({{0.3f, 0.1f},
               {0.494f, 0.2f},
               {0.496f, 0.3f, linear, true},
               {0.5f, 0.4f},
               {0.504f, 0.5f},
               {0.506f, 0.6f},
               {0.7f, 0.7f}});
    // kept is the 0.5 point. 0.496 and 0.504 both round to 0.50 and go, locked or not, while 0.494
    // rounds to 0.49 and 0.506 to 0.51, so they stay.
    const auto kept = handles()[3];
    const auto stranger = std::make_shared<BCCurve::Point>();
    BCCurveTestAccess::setShape(curve, BCShapes::sine);

    testhelpers::CurveLockProbe lockProbe(curve);
    int repaints = 0;
    curve.setRepaintCallback([&] { ++repaints; });

    // Toggling tells nobody: the editor repaints itself, and saves on the release.
    EXPECT_TRUE(curve.togglePointLock(kept));
    EXPECT_TRUE(kept->lock);
    EXPECT_TRUE(curve.togglePointLock(kept));
    EXPECT_FALSE(kept->lock);
    // A point not held by the curve is reported false and keeps its lock flag.
    EXPECT_FALSE(curve.togglePointLock(stranger));
    EXPECT_FALSE(stranger->lock);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(repaints, 0);

    // Three removals, told and saved once.
    curve.removeDuplicatesOf(kept);
    // All removals are done as one change: a single event, one repaint and one write to the stored
    // state.
    EXPECT_EQ(positions(), (std::vector<float>{0.3f, 0.494f, 0.5f, 0.506f, 0.7f}));
    EXPECT_EQ(log.events, testhelpers::Texts{"triggerCurveShapeChanged 3"});
    EXPECT_EQ(repaints, 1);
    // The saved point count lives on the noAutoParent child of the parameter state, and it now
    // matches the five points left.
    const auto stored = processor.parameters.state.getChildWithName(BCTreeIdentifiers::noAutoParent);
    EXPECT_EQ((int)stored[BCTreeIdentifiers::numOfPoints], 5);

    // Nothing left to remove, or a point the curve no longer holds: nothing happens.
    curve.removeDuplicatesOf(kept);
    curve.removeDuplicatesOf(stranger);
    // A null handle is accepted and changes nothing.
    curve.removeDuplicatesOf(nullptr);
    EXPECT_EQ(positions().size(), 5u);
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_EQ(repaints, 1);

    // The probe counts one edit: the removal. Lock toggles are not counted.
    EXPECT_EQ(lockProbe.calls, 1);
    EXPECT_EQ(lockProbe.underLock, 0);
    curve.setRepaintCallback({});
}

TEST_F(BCCurveTest, RemoveUnlockedPointsKeepsLockedOnesAndDoesNothingOnAnEmptyCurve)
{
    int repaints = 0;
    curve.setRepaintCallback([&] { ++repaints; });

    // On an empty curve there is nothing to remove, so no undo step, repaint or event follows,
    // even with update true.
    EXPECT_FALSE(opensTransaction([&] { curve.removeUnlockedPoints(true); }));
    EXPECT_EQ(repaints, 0);
    EXPECT_TRUE(log.events.empty());

    setPoints({{0.1f, 0.1f}, {0.2f, 0.2f, linear, true}, {0.3f, 0.3f}});
    // With update false the unlocked points still go, but no repaint is made.
    curve.removeUnlockedPoints(false);
    EXPECT_EQ(positions(), std::vector<float>{0.2f});
    EXPECT_EQ(repaints, 0);

    curve.removeUnlockedPoints(true);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(log.events, std::vector<std::string>{"triggerCurveShapeChanged 3"});
}

// ---- random curves ----------------------------------------------------------------------------

TEST_F(BCCurveTest, RandomCurvesUseFreeGridCellsTheComplexityAndTheValueRange)
{
    // Step is the type the random curve will use for every point it adds.
    const juce::Range<float> range{0.2f, 0.7f};
    curve.setValuesRange(range);
    curve.setSelectedCurve(step);
    int seed = 0;

    for (BCComplexity complexity : {0, 1, 2, 3})
    {
        // Complexity 2 asks for 30 points, 1 for 10, and every other value, 3 included, for 5.
        const int wanted = complexity == 2 ? 30 : complexity == 1 ? 10 : 5;
        for (BCGridQuantization grid = 0; grid < BCGridQuantizations::count; ++grid)
        {
            for (bool snap : {true, false})
            {
                SCOPED_TRACE(testing::Message()
                             << "complexity " << (int)complexity << " grid " << grid << " snap " << snap);
                // The number of cells on the sequencer grid, looked up in the global table for
                // this grid index.
                const int cells = BCGlobal::BCGridQuantizationValues[grid];
                curve.setComplexity(complexity);
                // The grid settings are written straight into the sequencer's shared state,
                // bypassing its setters and notifications.
                BCModelTestAccess::gridQuantization(sequencer) = grid;
                BCModelTestAccess::gridQuantizationActive(sequencer) = snap;
                // A new seed for each case, so cases do not all draw the same numbers.
                curve.setRandomSeed(++seed);

                // Two locked points, one on the grid's first cell and one that lies on no cell of
                // most grids. They sit above the range, so a change would show.
                setPoints({{0.0f, 0.9f, linear, true}, {0.37f, 0.95f, linear, true}, {0.5f, 0.5f}});
                // A cell is taken when a locked point's position rounds, to hundredths, to that
                // cell's start. Cell 0 is always taken by the point at 0; the loop adds any cell
                // whose start rounds to 37.
                int occupied = 1;
                for (int i = 1; i < cells; ++i)
                    if (std::round((float)i / (float)cells * 100.0f) == 37.0f)
                        ++occupied;

                // The random curve replaces only unlocked points; the locked ones must keep their
                // positions and values.
                curve.generateRandomCurve();

                const auto now = handles();
                EXPECT_TRUE(std::is_sorted(now.begin(), now.end(),
                                           [](const auto& a, const auto& b) { return a->pos < b->pos; }));
                std::vector<BCCurve::PointRef> added;
                int locked = 0;
                for (const auto& p : handles())
                {
                    if (p->lock)
                    {
                        ++locked;
                        EXPECT_TRUE((p->pos == 0.0f && p->val == 0.9f) ||
                                    (p->pos == 0.37f && p->val == 0.95f));
                    }
                    else
                    {
                        added.push_back(p);
                    }
                }
                EXPECT_EQ(locked, 2);

                for (const auto& p : added)
                {
                    EXPECT_EQ(p->type, step);
                    // New values lie at least minimumRangeSpan above the range start and no higher
                    // than its end, inside 0.25..0.7 here.
                    EXPECT_GE(p->val, range.getStart() + BCCurve::minimumRangeSpan);
                    EXPECT_LE(p->val, range.getEnd());
                    EXPECT_GE(p->pos, 0.0f);
                    EXPECT_LT(p->pos, 1.0f);
                }

                // Without snapping, positions are free, so exactly the wanted number of points is
                // added.
                if (!snap)
                {
                    EXPECT_EQ((int)added.size(), wanted);
                    continue;
                }

                std::set<int> usedCells;
                for (const auto& p : added)
                {
                    // Rounding to the nearest cell, then comparing exactly, proves each position
                    // is a cell start and not just close to one.
                    const int cell = (int)std::lround(p->pos * (float)cells);
                    EXPECT_EQ(p->pos, (float)cell / (float)cells) << "on a cell start";
                    EXPECT_NE(cell, 0) << "cell 0 holds a locked point";
                    EXPECT_NE(std::round(p->pos * 100.0f), 37.0f) << "that cell holds a locked point";
                    usedCells.insert(cell);
                }
                EXPECT_EQ(usedCells.size(), added.size()) << "one point per cell";

                // When the grid has no more cells than are wanted, every free cell is filled.
                // Otherwise at least wanted minus occupied points are added.
                if (wanted >= cells)
                    EXPECT_EQ((int)added.size(), cells - occupied);
                else
                    EXPECT_GE((int)added.size(), wanted - occupied);
                // No more points than wanted, and never more than one per cell.
                EXPECT_LE((int)added.size(), std::min(wanted, cells));
            }
        }
    }
}

TEST_F(BCCurveTest, RandomCurveOnAFourCellGridFillsEveryCell)
{
    curve.setComplexity(2);
    // Grid index 3 gives four cells.
    BCModelTestAccess::gridQuantization(sequencer) = 3; // "1/4"
    BCModelTestAccess::gridQuantizationActive(sequencer) = true;
    BCCurveTestAccess::setShape(curve, BCShapes::sine);
    int repaints = 0;
    curve.setRepaintCallback([&] { ++repaints; });
    log.clear();

    EXPECT_TRUE(opensTransaction([&] { curve.generateRandomCurve(); }));

    // No locked points remain after the fixture, so all four cells, cell 0 among them, get a
    // point.
    EXPECT_EQ(positions(), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(curve.settings().shape, BCShapes::none);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(log.events, std::vector<std::string>{"triggerCurveShapeChanged 3"});
}

TEST_F(BCCurveTest, RandomCurveUsesAStoredGridIndexOutOfTheTableSafely)
{
    BCModelTestAccess::gridQuantizationActive(sequencer) = true;
    curve.setComplexity(2);

    // Negative, just-past-the-table and huge indexes must neither read outside the table nor make
    // positions outside the unit.
    for (BCGridQuantization grid : {-1, 12, 255, std::numeric_limits<int>::max()})
    {
        SCOPED_TRACE(grid);
        BCModelTestAccess::gridQuantization(sequencer) = grid;
        curve.generateRandomCurve();
        // 30 is the point count wanted at complexity 2, so no index may produce more.
        EXPECT_LE(handles().size(), 30u);
        for (const auto& p : handles())
            EXPECT_TRUE(isUnit(p->pos));
    }
}

TEST_F(BCCurveTest, RandomCurveReadsTheSnapSwitchOncePerCurve)
{
    curve.setComplexity(2);
    BCModelTestAccess::gridQuantization(sequencer) = 3; // 4 cells

    std::atomic<bool> stop{false};
    // Flips the snap switch as fast as it can, so a curve that read the switch twice would mix the
    // two modes.
    std::thread flipper(
        [&]
        {
            while (!stop)
                BCModelTestAccess::gridQuantizationActive(sequencer) =
                    !sequencer.snapshot().gridQuantizationActive;
        });

    for (int i = 0; i < 500; ++i)
    {
        curve.generateRandomCurve();

        bool onGrid = true;
        // A point is on the four-cell grid when position times 4 is a whole number.
        for (const auto& p : handles())
            onGrid = onGrid && p->pos * 4.0f == std::round(p->pos * 4.0f);

        // Snap on: the four cells; snap off: 30 free positions. Nothing in between.
        const bool snapped = handles().size() == 4 && onGrid;
        // With four cells a snapped curve has exactly four points, while a free one has the 30
        // that complexity 2 asks for.
        ASSERT_TRUE(snapped || handles().size() == 30) << handles().size() << " points";
    }

    stop = true;
    flipper.join();
}

// ---- value range ------------------------------------------------------------------------------

TEST_F(BCCurveTest, ValueRangeClampsOrRescalesUnlockedPoints)
{
    struct Row
    {
        bool linked;
        P point;
        float expected;
    };
    // Unlinked, a value below the new range rises to start + minimumRangeSpan (0.25), and one
    // above falls to the end (0.8). Linked, values are rescaled from 0..1 to 0.2..0.8: 0.1 gives
    // 0.2 + 0.6 * 0.1 = 0.26 and 0.9 gives 0.74. Locked values stay as they are.
    const Row rows[] = {
        {false, {0.1f, 0.1f}, 0.25f}, {false, {0.1f, 0.9f}, 0.8f},
        {false, {0.1f, 0.5f}, 0.5f},  {false, {0.1f, 0.1f, linear, true}, 0.1f},
        {true, {0.1f, 0.1f}, 0.26f},  {true, {0.1f, 0.9f}, 0.74f},
        {true, {0.1f, 0.5f}, 0.5f},   {true, {0.1f, 0.9f, linear, true}, 0.9f},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "linked " << row.linked << " value " << row.point.val << " locked "
                                        << row.point.lock);
        // Each row starts from the full range, so linked rows rescale from 0..1.
        curve.setValuesRange({0.0f, 1.0f});
        curve.setLinkRangeValuesActive(row.linked);
        setPoints({row.point});
        log.clear();

        curve.setValuesRange({0.2f, 0.8f});

        EXPECT_NEAR(handles()[0]->val, row.expected, 1e-6f);
        EXPECT_EQ(curve.settings().valuesRange, juce::Range<float>(0.2f, 0.8f));
        // A range change resets the fixed width to -1 and clears the shape to none.
        EXPECT_EQ(log.events,
                  (std::vector<std::string>{"valuesRangeChanged 0.2 0.8", "fixedRangePositionChanged -1",
                                            "triggerCurveShapeChanged 3"}));
    }
}

TEST_F(BCCurveTest, SettingTheSameRangeChangesNothing)
{
    setPoints({{0.5f, 0.95f}});
    BCCurveTestAccess::setShape(curve, BCShapes::sine);
    // 0..1 is already the range, so nothing is sent and the sine shape and a fixed width of 1
    // remain.
    curve.setValuesRange({0.0f, 1.0f});
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(curve.settings().shape, BCShapes::sine);
    EXPECT_EQ(curve.settings().fixedRangePosition, 1.0f);
    // A range change records into the current transaction and does not begin its own.
    EXPECT_FALSE(opensTransaction([&] { curve.setValuesRange({0.1f, 0.9f}); }));
}

TEST_F(BCCurveTest, FixedRangesCentreTheChosenWidth)
{
    struct Row
    {
        float width, start, end;
    };
    // A fixed width w is centred, starting at (1 - w) / 2; for 0.75 that is 0.125..0.875.
    for (auto row : {Row{0.75f, 0.125f, 0.875f}, Row{0.5f, 0.25f, 0.75f}, Row{0.25f, 0.375f, 0.625f},
                     Row{1.0f, 0.0f, 1.0f}})
    {
        SCOPED_TRACE(row.width);
        log.clear();

        EXPECT_FALSE(opensTransaction([&] { curve.setFixedRangePosition(row.width); }));

        EXPECT_EQ(curve.settings().valuesRange, juce::Range<float>(row.start, row.end));
        EXPECT_EQ(curve.settings().fixedRangePosition, row.width);
        EXPECT_EQ(log.events, (std::vector<std::string>{
                                  "valuesRangeChanged " + testhelpers::Recorder::text(row.start) + " " +
                                      testhelpers::Recorder::text(row.end),
                                  "fixedRangePositionChanged " + testhelpers::Recorder::text(row.width),
                                  "triggerCurveShapeChanged 3"}));

        log.clear();
        curve.setFixedRangePosition(row.width);
        EXPECT_TRUE(log.events.empty()) << "choosing the same width again changes nothing";
    }
}

TEST_F(BCCurveTest, FixedRangeMatchingTheCurrentRangeOnlyStoresTheWidth)
{
    curve.setValuesRange({0.25f, 0.75f});
    log.clear();

    // The range already matches the 0.5 width, so it is not sent again and no shape event follows.
    curve.setFixedRangePosition(0.5f);

    EXPECT_EQ(curve.settings().fixedRangePosition, 0.5f);
    EXPECT_EQ(log.events, std::vector<std::string>{"fixedRangePositionChanged 0.5"});
}

// ---- bad values from files, MIDI and other threads ----------------------------------------------

TEST_F(BCCurveTest, RangesAreKeptInsideTheUnitAndAtLeastTheMinimumSpanWide)
{
    struct Row
    {
        float start, end, expectedStart, expectedEnd;
    };
    // A range narrower than minimumRangeSpan, which is 0.05, keeps its start and grows upwards.
    // When there is no room above it is moved down to end at 1. Ends outside the unit are limited
    // first.
    const Row rows[] = {
        {0.6f, 0.6f, 0.6f, 0.65f},         // a stored range of zero width
        {0.6f, 0.4f, 0.6f, 0.65f},         // reversed ends
        {0.3f, 0.31f, 0.3f, 0.35f},        // narrower than the minimum
        {0.99f, 0.99f, 0.95f, 1.0f},       // no room above: widened downwards
        {1.0f, 1.0f, 0.95f, 1.0f},         //
        {0.0f, 0.0f, 0.0f, 0.05f},         //
        {-0.5f, 2.0f, 0.0f, 1.0f},         // outside the unit
        {-infValue, infValue, 0.0f, 1.0f}, //
        {2.0f, 3.0f, 0.95f, 1.0f},         //
        {0.2f, 0.25f, 0.2f, 0.25f},        // exactly the minimum
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "(" << row.start << ", " << row.end << ")");
        // Each row starts from a known range so that a change is always possible.
        curve.setValuesRange({0.4f, 0.5f});

        curve.setValuesRange(juce::Range<float>(row.start, row.end));

        const auto r = curve.settings().valuesRange;
        EXPECT_NEAR(r.getStart(), row.expectedStart, 1e-6f);
        EXPECT_NEAR(r.getEnd(), row.expectedEnd, 1e-6f);
        EXPECT_GE(r.getLength(), BCCurve::minimumRangeSpan - 1e-6f);

        log.clear();
        // A range the curve produced is already valid, so setting it again counts as no change.
        curve.setValuesRange(r);
        EXPECT_TRUE(log.events.empty()) << "a range the curve made is taken as it is";
    }

    curve.setValuesRange({0.4f, 0.5f});
    log.clear();
    juce::Range<float> nanEnd{0.2f, 0.3f};
    nanEnd.setEnd(nanValue);
    curve.setValuesRange(nanEnd);
    // A NaN at either end is dropped as a whole, keeping the last range and sending nothing.
    curve.setValuesRange(juce::Range<float>(nanValue, 0.5f));
    EXPECT_EQ(curve.settings().valuesRange, juce::Range<float>(0.4f, 0.5f))
        << "a NaN end keeps the last good range";
    EXPECT_TRUE(log.events.empty());
}

TEST_F(BCCurveTest, LinkedChangeFromANarrowRangeGivesPlayableValues)
{
    // The stored range 0.6..0.6 is widened to 0.6..0.65 as it is set.
    curve.setValuesRange({0.6f, 0.6f});                     // as a state that stored min = max loads it
    setPoints({{0.1f, 0.0f}, {0.4f, 0.62f}, {0.7f, 1.0f}}); // the editor adds points at any value
    curve.setLinkRangeValuesActive(true);

    curve.setValuesRange({0.0f, 1.0f});

    for (const auto& p : handles())
        EXPECT_TRUE(isUnit(p->val)) << p->val;
    // 0.62 lies (0.62 - 0.6) / 0.05 = 0.4 of the way through the old range, so it maps to 0.4 of
    // 0..1. The points at 0 and 1 lie outside the old range and must still be limited to the unit.
    EXPECT_NEAR(handles()[1]->val, 0.4f, 1e-5f) << "a value inside the old range keeps its place";
}

TEST_F(BCCurveTest, RandomValuesStayInsideNarrowAndEdgeRanges)
{
    BCModelTestAccess::gridQuantizationActive(sequencer) = false;
    curve.setComplexity(2);

    // Zero-width ranges at 0.7, 1 and 0 are widened; each value is checked against the widened
    // range the curve holds.
    for (auto range : {juce::Range<float>(0.7f, 0.7f), juce::Range<float>(1.0f, 1.0f),
                       juce::Range<float>(0.0f, 0.0f), juce::Range<float>(0.0f, 1.0f)})
    {
        SCOPED_TRACE(testing::Message() << range.getStart() << " " << range.getEnd());
        curve.setValuesRange(range);
        for (int i = 0; i < 20; ++i)
        {
            curve.generateRandomCurve();
            for (const auto& p : handles())
            {
                EXPECT_GE(p->val, curve.settings().valuesRange.getStart());
                EXPECT_LE(p->val, curve.settings().valuesRange.getEnd());
            }
        }
    }
}

TEST_F(BCCurveTest, PointsAreKeptInsideTheUnit)
{
    struct Row
    {
        float pos, val, expectedPos, expectedVal;
    };
    // NaN becomes 0, and every other position or value is limited to 0..1, infinities included.
    const Row rows[] = {
        {nanValue, nanValue, 0.0f, 0.0f},  {-1.0f, 2.0f, 0.0f, 1.0f}, {infValue, -infValue, 1.0f, 0.0f},
        {-infValue, infValue, 0.0f, 1.0f}, {1.5f, 0.5f, 1.0f, 0.5f},  {0.3f, 0.7f, 0.3f, 0.7f},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.pos << " " << row.val);
        BCCurveTestAccess::clearPoints(curve);
        const auto p = curve.addPoint(row.pos, row.val, linear, false, false);
        EXPECT_EQ(p->pos, row.expectedPos);
        EXPECT_EQ(p->val, row.expectedVal);
    }
}

// ---- modes and undo ---------------------------------------------------------------------------

TEST_F(BCCurveTest, ModeSettersNotifyOnlyWhenTheValueChanges)
{
    // Each second call with the same value must send nothing, so five calls produce five events.
    curve.setComplexity(2);
    curve.setComplexity(2);
    curve.setLinkRangeValuesActive(true);
    curve.setLinkRangeValuesActive(true);
    curve.setLockActive(true);
    curve.setLockActive(true);
    curve.setSelectedCurve(step);
    curve.setSelectedCurve(step);
    curve.setComplexity(1);

    EXPECT_EQ(log.events, (std::vector<std::string>{"complexityChanged 2", "linkRangeChanged true",
                                                    "lockActiveChanged true", "selectedCurveChanged 2",
                                                    "complexityChanged 1"}));
    EXPECT_EQ(curve.settings().complexity, 1);
    EXPECT_TRUE(curve.settings().linkRangeActive);
    EXPECT_TRUE(curve.settings().lockActive);
    EXPECT_EQ(curve.settings().selectedCurve, step);
}

TEST_F(BCCurveTest, ResetLockUnlocksEveryPoint)
{
    setPoints({{0.1f, 0.1f, linear, true}, {0.2f, 0.2f}, {0.3f, 0.3f, step, true}});

    // Unlocking all points is its own undo step and sends a single resetLockChanged rather than
    // one event per point.
    EXPECT_TRUE(opensTransaction([&] { curve.resetLock(); }));

    for (const auto& p : handles())
        EXPECT_FALSE(p->lock);
    EXPECT_EQ(log.events, std::vector<std::string>{"resetLockChanged"});
}

TEST_F(BCCurveTest, OnlyTheCurveOperationsOpenUndoTransactions)
{
    struct Row
    {
        const char* what;
        std::function<void(BCCurve&)> op;
        bool opens;
    };
    // addPoint, removePoint, movePoint, drawPoint, dragPoint and the range setters join the open
    // transaction; whole-curve operations begin their own. releaseAllLocks also begins one.
    const Row rows[] = {
        {"generateRandomCurve", [](BCCurve& c) { c.generateRandomCurve(); }, true},
        {"setCurveShape", [](BCCurve& c) { c.setCurveShape(BCShapes::rectangle); }, true},
        {"removeUnlockedPoints", [](BCCurve& c) { c.removeUnlockedPoints(true); }, true},
        {"removeUnlockedPoints without update", [](BCCurve& c) { c.removeUnlockedPoints(false); }, true},
        {"resetLock", [](BCCurve& c) { c.resetLock(); }, true},
        {"setSelectedCurve, another type", [](BCCurve& c) { c.setSelectedCurve(linear); }, true},
        {"setSelectedCurve, same type", [](BCCurve& c) { c.setSelectedCurve(sCurve); }, false},
        {"addPoint", [](BCCurve& c) { c.addPoint(0.5f, 0.5f, linear, false, true); }, false},
        {"removePoint", [](BCCurve& c) { c.removePoint(BCCurveTestAccess::point(c, 0)); }, false},
        {"movePoint", [](BCCurve& c) { c.movePoint(BCCurveTestAccess::point(c, 0), 0.9f, 0.5f); }, false},
        {"togglePointLock", [](BCCurve& c) { c.togglePointLock(BCCurveTestAccess::point(c, 0)); }, false},
        {"removeDuplicatesOf",
         [](BCCurve& c)
         {
             // 0.201 rounds to the same hundredth as the point at 0.2, so there is a duplicate to
             // remove.
             c.addPoint(0.201f, 0.5f, linear, false, false);
             c.removeDuplicatesOf(BCCurveTestAccess::point(c, 0));
         },
         false},
        {"setValuesRange",
         [](BCCurve& c) {
             c.setValuesRange({0.1f, 0.6f});
         },
         false},
        {"drawPoint", [](BCCurve& c) { c.drawPoint(0.2f, 0.9f); }, false},
        {"dragPoint", [](BCCurve& c) { c.dragPoint(BCCurveTestAccess::point(c, 0), 0.7f, 0.5f); }, false},
        {"releaseAllLocks", [](BCCurve& c) { c.releaseAllLocks(); }, true},
        {"setFixedRangePosition", [](BCCurve& c) { c.setFixedRangePosition(0.25f); }, false},
        {"setComplexity", [](BCCurve& c) { c.setComplexity(0); }, false},
        {"setLockActive", [](BCCurve& c) { c.setLockActive(true); }, false},
        {"setLinkRangeValuesActive", [](BCCurve& c) { c.setLinkRangeValuesActive(true); }, false},
        {"getValueAtPosition", [](BCCurve& c) { c.getValueAtPosition(0.3f); }, false},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Setting sCurve first makes the "same type" row a real repeat and the "another type" row
        // a real change.
        BCCurveTestAccess::setSelectedCurve(curve, sCurve);
        // Point 0 is the unlocked one at 0.2; the locked point at 0.7 keeps every row from leaving
        // the curve empty.
        setPoints({{0.2f, 0.2f}, {0.7f, 0.7f, linear, true}});
        EXPECT_EQ(opensTransaction([&] { row.op(curve); }), row.opens);
    }
}

// ---- threads ----------------------------------------------------------------------------------

TEST_F(BCCurveTest, ClearingTheRepaintCallbackWaitsForARunningCallAndEndsAllCalls)
{
    // entered tells the test the callback is running; release lets it finish. Each waits at most
    // ten seconds.
    juce::WaitableEvent entered, release;
    std::atomic<int> calls{0};
    curve.setRepaintCallback(
        [&]
        {
            ++calls;
            entered.signal();
            release.wait(10000);
        });

    // The model calls it on the message thread; a view may also call it from anywhere.
    std::thread caller([&] { curve.callRepaintCallback(); });
    // From here on, the caller thread is known to be inside the callback.
    ASSERT_TRUE(entered.wait(10000));

    std::atomic<bool> cleared{false};
    // Clearing happens on another thread because it blocks until the running callback returns.
    std::thread view(
        [&]
        {
            curve.setRepaintCallback({});
            cleared = true;
        });

    // Fifty milliseconds gives the clearer time to finish if it did not wait; cleared still false
    // means it is waiting.
    juce::Thread::sleep(50);
    EXPECT_FALSE(cleared) << "the view may not go away while its callback runs";

    release.signal();
    view.join();
    caller.join();
    EXPECT_TRUE(cleared);

    // Once cleared, none of these paths may reach the old callback, so calls stays at the single
    // first call.
    curve.generateRandomCurve();
    curve.updateUI();
    curve.callRepaintCallback();
    EXPECT_EQ(calls, 1);
    testhelpers::pumpMessages();
}

TEST_F(BCCurveTest, AudioThreadReadsPlayableValuesWhileTheCurveChanges)
{
    BCModelTestAccess::gridQuantizationActive(sequencer) = false;
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::atomic<long> reads{0};

    // Reads the curve in a loop with no locking of its own, as an audio callback would, counting
    // any reading that is not playable.
    std::thread audio(
        [&]
        {
            float x = 0.0f;
            while (!stop)
            {
                if (!isUnit(curve.getValueAtPosition(x)))
                    ++bad;
                // Steps of 0.0137 visit uneven positions; once x passes 1 it starts again at 0.
                x = x >= 1.0f ? 0.0f : x + 0.0137f;
                ++reads;
            }
        });

    // Keeps changing until the reader has had a fair share of lookups, however late it started.
    for (int i = 0; (i < 200 || reads < 1000) && i < 1000000; ++i)
    {
        curve.setComplexity((BCComplexity)(i % 3));
        curve.generateRandomCurve();
        curve.setLinkRangeValuesActive(i % 2 == 0);
        // Starts run from 0 to 0.6 and widths from 0 to 0.04. Every width is below the minimum
        // span, so each range must be widened before the reader sees it.
        curve.setValuesRange({(float)(i % 7) / 10.0f, (float)(i % 7) / 10.0f + 0.01f * (float)(i % 5)});
        curve.setCurveShape((BCShapes)(i % 4));
        // Positions run from 0 to 1 in tenths, and the points are added with update.
        curve.addPoint((float)(i % 11) / 10.0f, 0.5f, (BCCurve::Point::Type)(i % 3), false, true);
        // Every fifth pass clears the unlocked points with update, the others without it.
        curve.removeUnlockedPoints(i % 5 == 0);
    }

    stop = true;
    audio.join();
    // Even one non-finite or out-of-unit reading fails, and at least 1000 readings must have
    // overlapped the changes.
    EXPECT_EQ(bad, 0);
    EXPECT_GE(reads, 1000);
    testhelpers::pumpMessages();
}
