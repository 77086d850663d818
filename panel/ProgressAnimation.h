#pragma once

#include <QImage>
#include <QWidget>

#include <vector>

class QTimer;

/// The progress animation beside the command buttons: a sheet of paper flying from one folder
/// to the other, 23 frames of 48 × 50 pixels at 7 frames a second, centred in the control on a
/// transparent background. Shows its first frame while stopped.
class CProgressAnimation : public QWidget {
    Q_OBJECT

public:
    /// Number of frames in the clip.
    static constexpr int FrameCount = 23;
    /// Width of a frame, pixels.
    static constexpr int FrameWidth = 48;
    /// Height of a frame, pixels.
    static constexpr int FrameHeight = 50;
    /// Time per frame, milliseconds (7 frames a second: 142857 µs).
    static constexpr int FrameIntervalMs = 143;

    /// Draws the frames once and shows frame 0; playback does not start.
    explicit CProgressAnimation(QWidget* parent = nullptr);
    ~CProgressAnimation() override;

    /// Plays endlessly from frame 0 to the last frame and round again.
    void Play();
    /// Stops and shows frame 0.
    void Stop();
    /// True while playing.
    bool IsPlaying() const;
    /// The frame shown now, 0 … FrameCount − 1.
    int CurrentFrame() const { return m_nFrame; }

    /// The picture of frame `frame` (taken modulo FrameCount), FrameWidth × FrameHeight, with
    /// a transparent background.
    static QImage RenderFrame(int frame);

    /// The frame size.
    QSize sizeHint() const override;

Q_SIGNALS:
    /// The frame shown changed to `frame`.
    void frameChanged(int frame);

protected:
    /// Paints the current frame centred in the control.
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowFrame(int frame);
    void Advance();

    QTimer* m_pTimer = nullptr;
    std::vector<QImage> m_frames; ///< the clip, drawn at construction
    int m_nFrame = 0;             ///< frame shown now
};
