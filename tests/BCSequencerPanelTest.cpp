#include "strips/BCSequencerPanel.h"
#include "BCModelTestAccess.h"
#include "EditorTestHelpers.h"
#include "ProcessorTestHelpers.h"
#include "RepaintRecorder.h"
#include "core/BCTreeIdentifiers.h"
#include "kit/BCColours.h"
#include "kit/BCLook.h"
#include "strips/BCHeaderPanel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <set>
#include <thread>

namespace ids = BCTreeIdentifiers;
using testhelpers::Mouse;
using testhelpers::pumpMessages;
using testhelpers::pumpUntil;
using testhelpers::RepaintRecorder;

namespace
{
// Columns of the playhead line's image that hold any paint.
std::vector<int> paintedColumns(juce::Component& view)
{
    const auto image = view.createComponentSnapshot(view.getLocalBounds(), false);
    std::vector<int> columns;
    for (int x = 0; x < image.getWidth(); ++x)
        if (testhelpers::countPixels(image, {x, 0, 1, image.getHeight()},
                                     [](juce::Colour c) { return c.getAlpha() > 0; }) > 0)
            columns.push_back(x);
    return columns;
}

// The sequencer panel of an editor open at its default size in a real window.
struct BCSequencerPanelTest : testing::Test
{
    BCSequencerPanelTest()
    {
        fixture.putOnDesktop();
        // Away from the display's real pointer, in its middle: its crossing events would move
        // JUCE's mouse while a test hovers.
        fixture.editor().setTopLeftPosition(820, 620);
        pumpMessages(30);
    }

    // Undo steps recorded so far.
    int undoSteps() const { return m.processor.undoManager.getUndoDescriptions().size(); }

    // What the state tree holds now, without saving first.
    juce::ValueTree stored() const { return fixture.processor->parameters.state.getChildWithName(ids::noAutoParent); }

    juce::Range<double> loop() const { return m.playhead.snapshot().loopRange; }
    juce::Range<float> values() const { return m.curve.snapshot().valuesRange; }

    // Where the loop slider's thumb for a value lies, as the slider finds its thumbs.
    juce::Point<int> loopAt(double value) const
    {
        auto& s = *panel.loopRangeSlider;
        const int x = (int)(s.valueToProportionOfLength(value) * s.getWidth());
        return {juce::jlimit(0, s.getWidth() - 1, x), s.getHeight() / 2};
    }

    juce::Point<int> valueAt(double value) const
    {
        auto& s = *panel.valueRangeSlider;
        return {s.getWidth() / 2, (int)(s.getHeight() - s.valueToProportionOfLength(value) * s.getHeight())};
    }

    void clickUndo() { Mouse::clickCentre(*fixture.editor().header->undoButton); }

    juce::Component* child(const juce::String& id) const
    {
        for (auto* c : panel.getChildren())
            if (c->getComponentID() == id)
                return c;
        return nullptr;
    }

    // In a picture of the editor rendered at `scale`, the columns of the component's area that hold
    // lit paint: the curve and the loop slider are drawn lit across the loop range and dim outside
    // it. The threshold's read-out, when shown, is left out.
    std::vector<int> litColumns(const juce::Image& image, juce::Component& c, float scale) const
    {
        auto& editor = fixture.editor();
        const auto inImage = [&](juce::Component& part)
        {
            return editor.getLocalArea(&part, part.getLocalBounds())
                .toFloat()
                .transformedBy(juce::AffineTransform::scale(scale))
                .getSmallestIntegerContainer();
        };
        const auto area = inImage(c).getIntersection(image.getBounds());
        const auto readOut = panel.bubble->isVisible() ? inImage(*panel.bubble) : juce::Rectangle<int>();
        // Brighter than the dim curve's and the bars' purple, which reach the active button colour.
        const auto lit = [](juce::Colour p) { return p.getRed() > 165 && p.getGreen() > 150; };

        std::vector<int> columns;
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            bool any = false;
            for (int y = area.getY(); y < area.getBottom() && !any; ++y)
                any = !readOut.contains(x, y) && lit(image.getPixelAt(x, y));
            if (any)
                columns.push_back(x);
        }
        return columns;
    }

    // The curve and the loop slider are lit in every column of the loop range and in none outside.
    void expectLitOnlyInTheLoop(const juce::Image& image, float scale)
    {
        auto& slider = *panel.loopRangeSlider;
        const auto columnOf = [&](double value)
        {
            const auto x = (float)(slider.valueToProportionOfLength(value) * slider.getWidth());
            return (int)std::lround(fixture.editor().getLocalPoint(&slider, juce::Point<float>(x, 0.0f)).x *
                                    scale);
        };
        const auto strip = loop();
        const int start = columnOf(strip.getStart()), end = columnOf(strip.getEnd());
        const int slack = (int)std::ceil(2.0f * scale);

        for (auto* part : {(juce::Component*)panel.pannerView.get(), (juce::Component*)&slider})
        {
            SCOPED_TRACE(part == &slider ? "loop slider" : "curve");
            const auto columns = litColumns(image, *part, scale);
            ASSERT_FALSE(columns.empty());
            EXPECT_GE(columns.front(), start - slack);
            EXPECT_LE(columns.back(), end + slack);
            EXPECT_GE((int)columns.size(), end - start - slack) << "lit from " << start << " to " << end;
        }
    }

    testhelpers::EditorFixture fixture;
    BCManager& m = fixture.manager();
    BCSequencerPanel& panel = *fixture.editor().sequencerPanel;
};
} // namespace

TEST_F(BCSequencerPanelTest, LaysOutItsWidgetsInFractionsOfItsSize)
{
    // 996 x 403 at the editor's default size.
    ASSERT_EQ(panel.getBounds().getWidth(), 996);
    ASSERT_EQ(panel.getBounds().getHeight(), 403);

    using R = juce::Rectangle<int>;
    EXPECT_EQ(panel.pannerView->getBounds(), R(55, 38, 886, 355));
    EXPECT_EQ(panel.playheadView->getBounds(), R(64, 38, 868, 355));
    EXPECT_EQ(panel.loopRangeSlider->getBounds(), R(64, 0, 868, 38));
    EXPECT_EQ(child("Range_Loop_Left")->getBounds(), R(64, -8, 304, 54));
    EXPECT_EQ(child("Range_Loop_Right")->getBounds(), R(64 + 564, -8, 304, 54));
    EXPECT_EQ(panel.thresholdSlider->getBounds(), R(5, 35, 38, 361));
    EXPECT_EQ(panel.bubble->getBounds(), R(23, 26, 98 - 23, 355 + 24));
    EXPECT_EQ(panel.meter->getBounds(), R(5, 44, 38 - 26, 361 - 9 - 8));
    EXPECT_EQ(panel.valueRangeSlider->getBounds(), R(946, 38 + 10 - 7, 38, 355 - 20));
    const auto v = panel.valueRangeSlider->getBounds();
    EXPECT_EQ(child("Value_Range_Max")->getBounds(), R(v.getX() - 8, v.getY(), 54, v.getHeight() - 217));
    EXPECT_EQ(child("Value_Range_Min")->getBounds(), R(v.getX() - 8, v.getY() + 217, 54, v.getHeight() - 217));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(panel.fixedRangeButtons[(size_t)i]->getBounds(), R(976, 27 + i * 42, 19, 40)) << i;
    EXPECT_FALSE(panel.reverseButton->getBounds().isEmpty()) << "the user can reach the reverse switch";
}

TEST_F(BCSequencerPanelTest, LearnTargetsAreDirectChildrenShownOnlyWhileLearning)
{
    const juce::StringArray targets{"Range_Loop_Left", "Range_Loop_Right", "Value_Range_Max", "Value_Range_Min"};
    EXPECT_EQ(child("Threshold"), panel.thresholdSlider.get());
    EXPECT_EQ(child("Reverse_Threshold"), panel.reverseButton.get());

    for (const bool learning : {true, false})
    {
        SCOPED_TRACE(learning);
        m.setCurrenExtraPanel(learning ? BCExtraPanel::midiLearn : BCExtraPanel::none);
        EXPECT_TRUE(pumpUntil([&] { return child("Value_Range_Min")->isVisible() == learning; }));
        for (const auto& id : targets)
            EXPECT_EQ(child(id)->isVisible(), learning) << id;
        EXPECT_TRUE(panel.thresholdSlider->isVisible());
    }
}

TEST_F(BCSequencerPanelTest, Snapshots)
{
    auto& editor = fixture.editor();
    m.curve.setCurveShape(BCShapes::sine);
    m.playhead.setLoopRange({8.0, 48.0});
    m.curve.setFixedRangePosition(0.75f);
    m.panner.setThreshold(0.5f);
    Mouse::moveTo(*panel.thresholdSlider, panel.thresholdSlider->getLocalBounds().getCentre());
    pumpMessages(60);

    testhelpers::saveSnapshot(panel, "sequencer-panel");
    const auto shown = testhelpers::saveSnapshot(editor, "editor-sequencer-default");
    expectLitOnlyInTheLoop(shown, 1.0f);

    // The threshold's read-out beside its slider while the pointer is over it: a pill of the
    // active colour with its text.
    ASSERT_TRUE(panel.bubble->isVisible());
    const auto slider =
        editor.getLocalArea(panel.thresholdSlider.get(), panel.thresholdSlider->getLocalBounds());
    const auto readOut =
        editor.getLocalArea(panel.bubble.get(), panel.bubble->getLocalBounds()).withLeft(slider.getRight());
    EXPECT_GT(testhelpers::countPixels(shown, readOut,
                                       [](juce::Colour c)
                                       { return testhelpers::near(c, BCColours::activeButton, 8); }),
              1000);
    EXPECT_GT(testhelpers::countPixels(shown, readOut,
                                       [](juce::Colour c)
                                       { return testhelpers::near(c, BCColours::whiteText, 24); }),
              50);

    // The smallest size the window's 4:3 shape allows. Its lines are too thin to reach their full
    // colour at this size, so the picture four times as large, rendered from the same window, is
    // the one checked.
    editor.setSize(BCEditor::minimumWidth, BCEditor::minimumWidth * 3 / 4);
    pumpMessages(60);
    testhelpers::saveSnapshot(editor, "editor-sequencer-smallest");

    const auto enlarged = editor.createComponentSnapshot(editor.getLocalBounds(), true, 4.0f);
    expectLitOnlyInTheLoop(enlarged, 4.0f);
    juce::FileOutputStream out(juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                                   .getSiblingFile("snapshots")
                                   .getChildFile("editor-sequencer-smallest-x4.png"));
    if (out.openedOk() && out.setPosition(0) && out.truncate().wasOk())
        juce::PNGImageFormat().writeImageToStream(enlarged, out);
}

TEST_F(BCSequencerPanelTest, LoopRangeDragsInGridStepsAndDoubleClickRestoresTheWholeCurve)
{
    auto& slider = *panel.loopRangeSlider;
    ASSERT_EQ(m.sequencer.snapshot().gridQuantization, BCGridQuantizations::sixteenth);
    EXPECT_EQ(slider.getInterval(), 4.0);
    const int before = undoSteps();

    // The start thumb to about a quarter.
    Mouse::drag(slider, loopAt(0.0), loopAt(16.0));
    const auto dragged = loop();
    EXPECT_GT(dragged.getStart(), 8.0);
    EXPECT_LT(dragged.getStart(), 24.0);
    EXPECT_EQ(std::fmod(dragged.getStart(), 4.0), 0.0) << "whole grid cells";
    EXPECT_EQ(dragged.getEnd(), 64.0);
    EXPECT_EQ(slider.getMinValue(), dragged.getStart());
    EXPECT_EQ(undoSteps(), before + 1) << "one undo step for the drag";
    EXPECT_EQ((double)stored()[ids::loopRangeMin], dragged.getStart()) << "saved on the release";

    // The span between the thumbs moves whole.
    const auto middle = loopAt(dragged.getStart() + 16.0);
    Mouse::drag(slider, middle, middle - juce::Point<int>(slider.getWidth() / 8, 0));
    EXPECT_LT(loop().getStart(), dragged.getStart());
    EXPECT_EQ(loop().getLength(), dragged.getLength());
    EXPECT_EQ(undoSteps(), before + 2);

    clickUndo();
    EXPECT_EQ(loop(), dragged);
    EXPECT_EQ(slider.getMinValue(), dragged.getStart());

    Mouse::doubleClick(slider, loopAt(dragged.getStart() + 16.0));
    EXPECT_EQ(loop(), juce::Range<double>(0.0, 64.0));
    EXPECT_EQ(slider.getMinValue(), 0.0);
    EXPECT_EQ(slider.getMaxValue(), 64.0);
    EXPECT_EQ((double)stored()[ids::loopRangeMin], 0.0);
    clickUndo();
    EXPECT_EQ(loop(), dragged) << "the double click was one undo step";
}

TEST_F(BCSequencerPanelTest, ValueRangeDragsAndDoubleClickRestoresZeroToOne)
{
    auto& slider = *panel.valueRangeSlider;
    const int before = undoSteps();

    Mouse::drag(slider, valueAt(1.0), valueAt(0.7));
    const auto dragged = values();
    EXPECT_NEAR(dragged.getEnd(), 0.7f, 0.02f);
    EXPECT_EQ(dragged.getStart(), 0.0f);
    EXPECT_FLOAT_EQ((float)slider.getMaxValue(), dragged.getEnd());
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_FLOAT_EQ((float)stored()[ids::valueRangeMax], dragged.getEnd());

    Mouse::doubleClick(slider, valueAt(0.3));
    EXPECT_EQ(values(), juce::Range<float>(0.0f, 1.0f));
    EXPECT_EQ(slider.getMaxValue(), 1.0);
    EXPECT_EQ(undoSteps(), before + 2);
    clickUndo();
    EXPECT_EQ(values(), dragged);
}

TEST_F(BCSequencerPanelTest, FixedRangeButtonsSetTheRangeAndLightWhatIsActive)
{
    const auto lit = [this]
    {
        juce::String text;
        for (auto& b : panel.fixedRangeButtons)
            text << (b->getToggleState() ? "1" : "0");
        return text;
    };
    auto& b75 = *panel.fixedRangeButtons[1];
    const int before = undoSteps();

    Mouse::clickCentre(b75);
    EXPECT_EQ(values(), juce::Range<float>(0.125f, 0.875f));
    EXPECT_EQ(lit(), "0100");
    EXPECT_EQ(undoSteps(), before + 1);

    // The lit button clicked again keeps its range, and its light.
    Mouse::clickCentre(b75);
    EXPECT_EQ(values(), juce::Range<float>(0.125f, 0.875f));
    EXPECT_EQ(lit(), "0100");

    Mouse::clickCentre(*panel.fixedRangeButtons[3]);
    EXPECT_EQ(values(), juce::Range<float>(0.375f, 0.625f));
    EXPECT_EQ(lit(), "0001");

    // A range set any other way is none of the four.
    m.curve.setValuesRange({0.2f, 0.6f});
    EXPECT_EQ(lit(), "0000");
    EXPECT_FLOAT_EQ((float)panel.valueRangeSlider->getMinValue(), 0.2f);
}

TEST_F(BCSequencerPanelTest, ThresholdSliderMovesTheModelOnceThroughItsParameterAndShowsItsBubble)
{
    auto& slider = *panel.thresholdSlider;
    testhelpers::Recorder log(m.panner);

    // Hovering shows the threshold in decibels.
    Mouse::moveTo(slider, {slider.getWidth() / 2, 5});
    EXPECT_TRUE(panel.bubble->isVisible());
    EXPECT_EQ(BCBubbleComponent::text(panel.bubble->value), "0.00 db");

    // A click sets the value under the mouse.
    const auto at = juce::Point<int>(slider.getWidth() / 2, (int)slider.getPositionOfValue(0.5));
    Mouse::click(slider, at);
    const float threshold = m.panner.snapshot().threshold;
    EXPECT_NEAR(threshold, 0.5f, 0.02f);
    EXPECT_EQ(log.count("thresholdChanged"), 1) << "applied once";
    EXPECT_FLOAT_EQ(testhelpers::parameterValue(*fixture.processor, ids::thresholdSliderAtt), threshold);
    EXPECT_FLOAT_EQ(panel.bubble->value, threshold);
    EXPECT_EQ(BCBubbleComponent::text(panel.bubble->value),
              juce::String(20.0f * std::log10(threshold), 2) + " db");

    Mouse::moveTo(*panel.pannerView, {100, 100});
    EXPECT_FALSE(panel.bubble->isVisible());

    // Host automation reaches the slider and the model once.
    log.clear();
    testhelpers::setParameter(*fixture.processor, ids::thresholdSliderAtt, 0.25f);
    pumpMessages(50);
    EXPECT_EQ(m.panner.snapshot().threshold, 0.25f);
    EXPECT_FLOAT_EQ((float)slider.getValue(), 0.25f);
    EXPECT_EQ(log.count("thresholdChanged"), 1);
}

TEST_F(BCSequencerPanelTest, ReverseSwitchTogglesTheModelOnce)
{
    testhelpers::Recorder log(m.panner);
    auto& reverse = *panel.reverseButton;

    for (const bool on : {true, false})
    {
        Mouse::clickCentre(reverse);
        EXPECT_EQ(m.panner.snapshot().reverseThresholdActive, on);
        EXPECT_EQ(reverse.getToggleState(), on);
        EXPECT_EQ(testhelpers::parameterValue(*fixture.processor, ids::thresholdReverseButtonAtt), on ? 1.0f : 0.0f);
    }
    EXPECT_EQ(log.of("reversethresholdActiveChanged"), (testhelpers::Texts{"true", "false"}));

    // A change from elsewhere shows without coming back.
    m.panner.setReverseThresholdActive(true);
    pumpMessages(50);
    EXPECT_TRUE(reverse.getToggleState());
    EXPECT_EQ(log.count("reversethresholdActiveChanged"), 3);
}

TEST_F(BCSequencerPanelTest, EveryGridReSnapsTheLoopRangeAndTheTripletsReachTheEnd)
{
    auto& slider = *panel.loopRangeSlider;
    testhelpers::Recorder log(m.playhead);

    for (int grid = BCGridQuantizations::count; --grid >= 0;)
    {
        const double cells = BCGlobal::BCGridQuantizationValues[grid];
        const double step = 64.0 / cells;
        SCOPED_TRACE(BCLook::gridQuantizationStrings[grid]);

        // The whole curve stays whole: even the triplets' last cell ends at 64.
        m.playhead.setLoopRange({0.0, 64.0});
        log.clear();
        m.sequencer.chooseGridQuantization(grid);
        ASSERT_TRUE(pumpUntil([&] { return log.count("loopRangeChanged") > 0; })) << "notified though unchanged";
        EXPECT_EQ(loop(), juce::Range<double>(0.0, 64.0));
        EXPECT_EQ(slider.getInterval(), step);
        EXPECT_EQ(slider.minimumSpan, step);
        EXPECT_EQ(slider.step, step);

        // An off-grid range narrower than a cell lands on whole cells, at least one wide.
        m.playhead.setLoopRange({10.3, 11.1});
        m.sequencer.chooseGridQuantization(grid == 0 ? 1 : 0);
        m.sequencer.chooseGridQuantization(grid);
        pumpMessages(30);
        const auto r = loop();
        EXPECT_NEAR(std::remainder(r.getStart(), step), 0.0, 1e-9) << r.getStart();
        EXPECT_NEAR(std::remainder(r.getEnd(), step), 0.0, 1e-9) << r.getEnd();
        EXPECT_GE(r.getLength(), step - 1e-9);
        EXPECT_EQ(slider.getMinValue(), r.getStart());
        EXPECT_EQ(slider.getMaxValue(), r.getEnd());
    }

    // With the grid at 1/1 the loop is the whole curve and cannot be narrowed.
    m.sequencer.chooseGridQuantization(0);
    pumpMessages(30);
    Mouse::drag(slider, loopAt(0.0), loopAt(32.0));
    EXPECT_EQ(loop(), juce::Range<double>(0.0, 64.0));

    // A triplet grid's end thumb goes back to the very end.
    m.sequencer.chooseGridQuantization(2);
    pumpMessages(30);
    Mouse::drag(slider, loopAt(64.0), loopAt(40.0));
    EXPECT_LT(loop().getEnd(), 64.0);
    Mouse::drag(slider, loopAt(loop().getEnd()), {slider.getWidth() + 20, slider.getHeight() / 2});
    EXPECT_EQ(loop().getEnd(), 64.0);
}

TEST_F(BCSequencerPanelTest, LearnedGridCommandsOnTheAudioThreadNeverDeadlockWithALoopDrag)
{
    auto& processor = *fixture.processor;
    processor.prepareToPlay(44100.0, 256);
    const juce::String commands[] = {BCGlobal::quantizationID, BCGlobal::snapToGridID, BCGlobal::infinityToggleID};
    for (int i = 0; i < 3; ++i)
        m.midiLearn.setMapping(BCMidiLearn::getIndexForId(commands[i]), (juce::uint8)(20 + i));

    std::atomic<bool> dragging{true};
    auto audio = std::async(std::launch::async,
                            [&]
                            {
                                juce::AudioBuffer<float> buffer(2, 256);
                                // Blocks go on after the drag's last edit, which the slider made
                                // on the grid it knew then, so that a chosen grid moves it last.
                                for (int block = 0, after = 0; dragging || after++ < 50; ++block)
                                {
                                    juce::MidiBuffer midi;
                                    for (int i = 0; i < 3; ++i)
                                        midi.addEvent(juce::MidiMessage::controllerEvent(1, 20 + i, (block * 37) % 128), i);
                                    buffer.clear();
                                    testhelpers::runBlock(processor, buffer, midi);
                                    std::this_thread::sleep_for(std::chrono::microseconds(300));
                                }
                            });

    auto& slider = *panel.loopRangeSlider;
    Mouse::press(slider, loopAt(0.0));
    for (int i = 1; i <= 40; ++i)
    {
        Mouse::moveHeld(slider, {(int)(i * slider.getWidth() / 80), slider.getHeight() / 2});
        pumpMessages(5);
    }
    Mouse::release(slider, {slider.getWidth() / 2, slider.getHeight() / 2});
    dragging = false;

    const bool finished = audio.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    ASSERT_TRUE(finished) << "the audio thread is stuck";
    if (!finished)
        std::_Exit(1);

    // The loop lies on the last grid's cells, and the slider steps in them once the last changes
    // are delivered: here rather than by the collector's timer, which a busy machine may delay.
    testhelpers::deliverPending(processor);
    pumpMessages(100);
    const double step = 64.0 / BCGlobal::BCGridQuantizationValues[m.sequencer.snapshot().gridQuantization];
    EXPECT_NEAR(std::remainder(loop().getStart(), step), 0.0, 1e-9);
    EXPECT_NEAR(std::remainder(loop().getEnd(), step), 0.0, 1e-9);
    EXPECT_EQ(slider.getInterval(), step);
}

TEST(BCBubbleComponent, ShowsTheThresholdInDecibels)
{
    const std::pair<float, const char*> cases[] = {
        {1.0f, "0.00 db"},       {0.5f, "-6.02 db"},       {0.1f, "-20.00 db"},
        {2.0f, "6.02 db"},       {0.0f, "-100.00 db"},     {-0.5f, "-100.00 db"},
        {1.0e-9f, "-100.00 db"}, {std::nanf(""), "-100.00 db"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(BCBubbleComponent::text(value), text) << value;
}

TEST_F(BCSequencerPanelTest, PlayheadLineAndMeterMoveWhileAudioRunsAndRepaintOnlyWhatChanged)
{
    auto& processor = *fixture.processor;
    processor.prepareToPlay(44100.0, 512);
    m.playhead.setSyncToHost(false, true);
    m.playhead.setLoopLength(0); // a sixteenth of a bar: the line crosses the view about four times a second
    m.playhead.setPlaying(true);

    auto& line = *panel.playheadView;
    // The line shows from the first tick of its timer, however late that comes on a busy machine.
    ASSERT_TRUE(pumpUntil([&line] { return line.getDrawnX() >= 0; }));
    auto& meter = *panel.meter;
    auto& lineRepaints = RepaintRecorder::install(line);
    auto& meterRepaints = RepaintRecorder::install(meter);

    // Audio in about real time until the interface has shown enough of it: a busy machine may
    // take many seconds to draw what an idle one draws in one.
    std::atomic<bool> seenEnough{false};
    std::thread audio(
        [&]
        {
            for (int block = 0; !seenEnough && block < 20000; ++block)
            {
                auto buffer = testhelpers::testSignal(2, 512, block * 512);
                testhelpers::runBlock(processor, buffer);
                std::this_thread::sleep_for(std::chrono::milliseconds(11));
            }
        });

    std::set<int> linePlaces;
    int mostDotsLit = 0;
    pumpUntil(
        [&]
        {
            linePlaces.insert(line.getDrawnX());
            mostDotsLit = juce::jmax(mostDotsLit, BCMeter::litDots(meter.level));
            return linePlaces.size() >= 5 && mostDotsLit > 10;
        },
        120000);
    seenEnough = true;
    audio.join();

    EXPECT_GE(linePlaces.size(), 5u) << "the line moves";
    EXPECT_EQ(linePlaces.count(-1), 0u);
    EXPECT_GT(mostDotsLit, 10) << "the meter follows the signal";

    ASSERT_FALSE(lineRepaints.areas.empty());
    for (const auto& area : lineRepaints.areas)
        EXPECT_EQ(area, juce::Rectangle<int>(area.getX(), 0, 1, line.getHeight())) << "one column at a time";
    EXPECT_EQ(paintedColumns(line), std::vector<int>{line.getDrawnX()});

    ASSERT_FALSE(meterRepaints.areas.empty());
    const auto column = meter.dotBounds(0).getSmallestIntegerContainer();
    for (const auto& area : meterRepaints.areas)
    {
        EXPECT_GE(area.getX(), column.getX());
        EXPECT_LE(area.getRight(), column.getRight());
        EXPECT_LT(area.getHeight(), meter.getHeight() / 2) << "only the dots that changed";
    }

    // Once stopped the line goes and stays away.
    lineRepaints.areas.clear();
    const int last = line.getDrawnX();
    m.playhead.setPlaying(false);
    ASSERT_TRUE(pumpUntil([&] { return line.getDrawnX() == -1; }));
    const std::vector<juce::Rectangle<int>> lastColumn{{last, 0, 1, line.getHeight()}};
    EXPECT_EQ(lineRepaints.areas, lastColumn);
    EXPECT_TRUE(paintedColumns(line).empty());
}

TEST_F(BCSequencerPanelTest, PlayheadLineStaysInTheViewWhateverTheModelHolds)
{
    auto& line = *panel.playheadView;
    auto& ph = m.playhead;
    ph.setSyncToHost(false, true);
    ph.setPlaying(true);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        juce::Range<double> range;
        juce::int64 position;
        juce::int64 barFloor;
    } cases[] = {
        {{20.0, 20.0}, 1000, BCModelTestAccess::samplesPerBarFloor(ph)},
        {{0.0, 64.0}, -123457, BCModelTestAccess::samplesPerBarFloor(ph)},
        {{nan, nan}, 5000, BCModelTestAccess::samplesPerBarFloor(ph)},
        {{60.0, 64.0}, BCPlayhead::positionLimit, 0},
        {{64.0, 64.0}, -BCPlayhead::positionLimit, BCModelTestAccess::samplesPerBarFloor(ph)},
    };

    for (const auto& c : cases)
    {
        {
            const juce::ScopedLock sl(fixture.processor->getCallbackLock());
            BCModelTestAccess::loopRange(ph) = c.range;
            BCModelTestAccess::position(ph) = c.position;
            BCModelTestAccess::samplesPerBarFloor(ph) = c.barFloor;
        }
        line.timerCallback();
        EXPECT_GE(line.getDrawnX(), 0) << c.range.getStart();
        EXPECT_LT(line.getDrawnX(), line.getWidth()) << c.range.getStart();
    }
    ph.setLoopRange({0.0, 64.0});
    ph.updateTables();
}

TEST_F(BCSequencerPanelTest, MeterFollowsTheInputPeaksOnlyWhileShowing)
{
    auto& processor = *fixture.processor;
    auto& meter = *panel.meter;

    // The right peak of a mono input is stale: both levels follow the left one.
    for (const int channels : {2, 1})
    {
        SCOPED_TRACE(channels);
        processor.setPlayConfigDetails(channels, channels, 44100.0, 512);
        meter.leftLevel = meter.rightLevel = meter.level = 0.0f;
        processor.inputPeaks[0] = 0.5f;
        processor.inputPeaks[1] = 0.9f;
        meter.timerCallback();
        EXPECT_EQ(meter.leftLevel, 0.25f);
        EXPECT_EQ(meter.rightLevel, channels == 1 ? 0.25f : 0.45f);
        EXPECT_EQ(meter.level, (meter.leftLevel + meter.rightLevel) * 0.5f);
    }

    const float level = meter.level;
    panel.setVisible(false);
    meter.timerCallback();
    EXPECT_EQ(meter.level, level) << "hidden, it stays as it was";
    panel.setVisible(true);

    // A peak that is no number leaves no trace.
    processor.inputPeaks[0] = std::numeric_limits<float>::quiet_NaN();
    meter.timerCallback();
    processor.inputPeaks[0] = 0.0f;
    meter.timerCallback();
    EXPECT_TRUE(std::isfinite(meter.level));

    const std::pair<float, int> lit[] = {{0.0f, 0}, {0.5f, 30}, {1.0f, 60}, {3.0f, 60}, {-1.0f, 0}};
    for (const auto& [l, dots] : lit)
        EXPECT_EQ(BCMeter::litDots(l), dots) << l;
}
