#pragma once
// What a panel window hosts: made by the view layer and opaque to everything else, so that the same view
// (and everything it shows) can move from one panel window to its replacement. Main thread only.

namespace velto {

class PanelContent {
public:
    virtual ~PanelContent() = default;
};

} // namespace velto
