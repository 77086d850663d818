#pragma once

#include "about/ColorStatic.h"

#include <QString>

/// A static text that opens m_strURL with the desktop's default application when clicked.
class CLinkStatic : public CColorStatic {
    Q_OBJECT

public:
    /// An empty link with no address.
    explicit CLinkStatic(QWidget* parent = nullptr);
    ~CLinkStatic() override;

    /// The address to open; an empty address makes a click do nothing.
    QString m_strURL;

protected:
    /// With a hover cursor set, a left click opens m_strURL and goes no further.
    void mousePressEvent(QMouseEvent* event) override;
};
