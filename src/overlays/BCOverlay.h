#pragma once

// A panel that the editor shows over the window while the manager's BCExtraPanel names it. At most
// one is open. Only the editor shows, hides and raises overlays; everything else asks for one
// through BCManager::setCurrenExtraPanel.
//
// The editor keeps one row per overlay (BCEditor::Overlay): the panel number, the panel, how it lies
// over the window (its layer, which also says whether the mask catches clicks beside it) and, where
// needed, what else changes while it is open. The header button that shows an overlay as open is
// the header's to name (BCHeaderPanel::overlayButton); the editor turns it off when another
// overlay, or none, opens.
//
// Adding an overlay:
//   1. derive its panel from BCOverlay (next to its juce::Component base) and override
//      prepareToShow() if it shows model data that may have changed while it was hidden;
//   2. build it in BCEditor's constructor as a direct child of the editor, hidden, and give it the
//      whole window (or its place) in BCEditor::resized();
//   3. if a header button opens it, return that button from BCHeaderPanel::overlayButton;
//   4. add its row to the table in BCEditor's constructor.
class BCOverlay
{
public:
    // How an open overlay lies over the rest of the window.
    enum class Layer
    {
        // Under the header, which stays usable above it; the mask closes it on a click beside it.
        belowHeader,
        // Over everything, the header too.
        overHeader,
        // Where it was laid out, among the other panels; no mask, so the rest of the window stays
        // usable.
        inPlace
    };

    virtual ~BCOverlay() = default;

    // Called each time just before the editor shows it: the place to re-read the model.
    virtual void prepareToShow() {}
};
