// A window another program made (a screen-saver host's window, or the parent the screen-saver
// control names) that the saver fills as a child. Qt knows nothing of such a window's size or
// life, so the window system is asked and watched: the saver follows the window's size and ends
// with it, since no saver may outlive the window it draws in.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QWindow>
#include <functional>

namespace kugidama::platform {

class ForeignWindowWatch : public QObject, public QAbstractNativeEventFilter {
  public:
    // Starts watching window `id`; needs the application object. `resized` gets the window's new
    // inner size; `destroyed` is called once, when the window is gone.
    ForeignWindowWatch(WId id, std::function<void(QSize)> resized, std::function<void()> destroyed,
                       QObject* parent = nullptr);
    ~ForeignWindowWatch() override;

    ForeignWindowWatch(const ForeignWindowWatch&) = delete;
    ForeignWindowWatch& operator=(const ForeignWindowWatch&) = delete;

    // Whether the window existed when the watch began, and its inner size then (empty when not).
    bool Exists() const { return exists_; }
    QSize Size() const { return size_; }
    // Where the window's inside stood on the screen when the watch began, in the root window's
    // pixels.
    QPoint ScreenPosition() const { return screenPosition_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    WId id_;
    std::function<void(QSize)> resized_;
    std::function<void()> destroyed_;
    bool exists_ = false;
    bool gone_ = false;
    QSize size_;
    QPoint screenPosition_;
};

}  // namespace kugidama::platform
