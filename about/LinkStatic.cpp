#include "about/LinkStatic.h"

#include "shell/ShellOpen.h"

#include <QMouseEvent>

CLinkStatic::CLinkStatic(QWidget* parent) : CColorStatic(parent) {}

CLinkStatic::~CLinkStatic() = default;

void CLinkStatic::mousePressEvent(QMouseEvent* event) {
    // The hover cursor is what makes the text clickable; without it the click goes on.
    if (event->button() != Qt::LeftButton || !HoverCursor()) {
        CColorStatic::mousePressEvent(event);
        return;
    }
    event->accept();
    // A failure to open is not reported: the dialog stays as it is.
    if (!m_strURL.isEmpty())
        OpenUriWithDefault(m_strURL.toStdString());
}
