/*
 * Draws a looping clip of a sheet flying between two folders. The constructor renders every frame
 * into memory, so painting only copies a finished image. While playing, a timer calls Advance,
 * which steps the frame number and wraps it at the end. Play, Stop and Advance all change the
 * frame through ShowFrame, which schedules the repaint and emits the signal.
 */
#include "panel/ProgressAnimation.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace {

// Folder bodies, left and right; the flying sheet travels between their centres.
constexpr QRectF kLeftFolder(1, 29, 21, 17);
constexpr QRectF kRightFolder(25, 29, 21, 17);
constexpr double kSheetWidth = 11;
constexpr double kSheetHeight = 14;
// Before tilting, the resting sheet spans y 20 to 34 and the folder fronts begin at 31, so its
// lower edge is tucked inside.
constexpr double kRestY = 27;     // the sheet's centre while it sits in a folder
// At the top of the arc the centre is at 27 - 19 = 8 and the sheet's upper edge at 1, still inside
// the frame.
constexpr double kArcHeight = 19; // how high the sheet flies above its rest line

void DrawFolderBack(QPainter& p, const QRectF& body) {
    QPainterPath back;
    back.moveTo(body.left(), body.bottom());
    back.lineTo(body.left(), body.top() - 3);
    back.lineTo(body.left() + 7, body.top() - 3);
    back.lineTo(body.left() + 9, body.top() - 1);
    back.lineTo(body.right(), body.top() - 1);
    back.lineTo(body.right(), body.bottom());
    back.closeSubpath();
    p.setPen(QPen(QColor(0x9a, 0x6b, 0x12), 1));
    p.setBrush(QColor(0xc8, 0x96, 0x2e));
    p.drawPath(back);
}

void DrawFolderFront(QPainter& p, const QRectF& body) {
    QPainterPath front;
    front.moveTo(body.left(), body.bottom());
    front.lineTo(body.left() + 1.5, body.top() + 2);
    front.lineTo(body.right() + 1.5, body.top() + 2);
    front.lineTo(body.right(), body.bottom());
    front.closeSubpath();
    p.setPen(QPen(QColor(0x9a, 0x6b, 0x12), 1));
    p.setBrush(QColor(0xf2, 0xc9, 0x4c));
    p.drawPath(front);
}

// Draws around the origin after moving and rotating the painter; save and restore keep that
// transform from the folder fronts drawn next.
void DrawSheet(QPainter& p, QPointF centre, double angle) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const QRectF sheet(-kSheetWidth / 2, -kSheetHeight / 2, kSheetWidth, kSheetHeight);
    p.setPen(QPen(QColor(0x5a, 0x6b, 0x80), 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.setPen(QPen(QColor(0x4a, 0x7b, 0xd0), 1));
    for (int line = 0; line < 4; ++line) {
        const double y = sheet.top() + 3 + 2.5 * line;
        p.drawLine(QPointF(sheet.left() + 2, y), QPointF(sheet.right() - (line == 3 ? 4 : 2), y));
    }
    p.restore();
}

} // namespace

CProgressAnimation::CProgressAnimation(QWidget* parent)
    : QWidget(parent), m_pTimer(new QTimer(this)) {
    m_frames.reserve(FrameCount);
    for (int frame = 0; frame < FrameCount; ++frame)
        m_frames.push_back(RenderFrame(frame));
    m_pTimer->setTimerType(Qt::PreciseTimer);
    m_pTimer->setInterval(FrameIntervalMs);
    connect(m_pTimer, &QTimer::timeout, this, &CProgressAnimation::Advance);
}

CProgressAnimation::~CProgressAnimation() = default;

void CProgressAnimation::Play() {
    // Calling this during playback rewinds to frame 0 and restarts the timer's interval.
    ShowFrame(0);
    m_pTimer->start();
}

void CProgressAnimation::Stop() {
    m_pTimer->stop();
    ShowFrame(0);
}

bool CProgressAnimation::IsPlaying() const {
    return m_pTimer->isActive();
}

// The double modulo also maps negative numbers into range: -1 becomes 22, the last frame, where t
// is 1.
QImage CProgressAnimation::RenderFrame(int frame) {
    QImage image(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Progress along the flight: 0 in the left folder, 1 in the right one.
    const double t = double(((frame % FrameCount) + FrameCount) % FrameCount) / (FrameCount - 1);
    const double x =
        kLeftFolder.center().x() + t * (kRightFolder.center().x() - kLeftFolder.center().x());
    // Half a sine wave lifts the sheet: frame 11 gives t = 0.5, so x = 23.5, y = 8 and no tilt,
    // while both ends rest at 27.
    const double y = kRestY - kArcHeight * std::sin(t * std::numbers::pi);
    // Painting order makes the depth: backs, then the sheet, then the fronts that cover its lower
    // part.
    DrawFolderBack(p, kLeftFolder);
    DrawFolderBack(p, kRightFolder);
    DrawSheet(p, QPointF(x, y), -15 + 30 * t);
    DrawFolderFront(p, kLeftFolder);
    DrawFolderFront(p, kRightFolder);
    return image;
}

QSize CProgressAnimation::sizeHint() const {
    return QSize(FrameWidth, FrameHeight);
}

void CProgressAnimation::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage& image = m_frames[size_t(m_nFrame)];
    p.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
}

void CProgressAnimation::ShowFrame(int frame) {
    // An unchanged frame causes no repaint and no signal, so Stop on frame 0 is silent.
    if (frame == m_nFrame)
        return;
    m_nFrame = frame;
    update();
    Q_EMIT frameChanged(frame);
}

void CProgressAnimation::Advance() {
    ShowFrame((m_nFrame + 1) % FrameCount);
}
