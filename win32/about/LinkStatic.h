#pragma once

#include "ColorStatic.h"

#include <string>

/// A static control that opens an address with the shell when clicked (a hand cursor over it
/// once SetHoverCursor has given one).
class CLinkStatic : public CColorStatic {
public:
    /// The address to open; empty: a click does nothing.
    std::wstring m_strURL;

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};
