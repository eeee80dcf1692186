// Drives the real main window (offscreen is fine) through the edits a user
// makes and prints, for each kind, the median and 95th percentile of the
// time from the edit to the paint of the preview that shows it, and how long
// the edit kept the UI thread busy. Timestamps come from the edit itself and
// from the preview panel's paint events.
//
//   orlisk_preview_bench [PHOTO_A PHOTO_B]   (default: made 6000 x 4000 photos)

#include "imagelistcontroller.h"
#include "job/watermarkcontroller.h"
#include "mainwindow.h"
#include "previewarea.h"
#include "previewcomposer.h"
#include "previewpanel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Counts the preview panel's paints with their time.
class PaintClock : public QObject {
public:
    explicit PaintClock(QElapsedTimer &clock) : m_clock(clock) {}
    qint64 lastPaint = -1;
    int paints = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            lastPaint = m_clock.nsecsElapsed();
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer &m_clock;
};

QString makePhoto(const QString &path, int width, int height, int seed)
{
    if (QFile::exists(path))
        return path;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor::fromHsv(seed * 40 % 360, 120, 200));
    gradient.setColorAt(1, QColor::fromHsv((seed * 40 + 180) % 360, 160, 90));
    painter.fillRect(image.rect(), gradient);
    QRandomGenerator random(seed);
    for (int i = 0; i < 400; ++i)
        painter.fillRect(random.bounded(width), random.bounded(height), 200, 120,
                         QColor::fromRgb(random.generate() | 0xff000000));
    painter.end();
    image.save(path, "JPEG", 90);
    return path;
}

struct Figures {
    std::vector<double> latencyMs;
    std::vector<double> blockedMs;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

void print(const char *what, const Figures &f)
{
    std::printf("%-34s n=%2zu  to paint: median %7.1f ms  p95 %7.1f ms   UI busy: median %6.1f "
                "ms  p95 %6.1f ms\n",
                what, f.latencyMs.size(), percentile(f.latencyMs, 0.5),
                percentile(f.latencyMs, 0.95), percentile(f.blockedMs, 0.5),
                percentile(f.blockedMs, 0.95));
}

// Runs events until the composer is idle and a paint came after `since`.
bool settle(PreviewComposer *composer, PaintClock &paints, qint64 since, QElapsedTimer &clock)
{
    const qint64 deadline = clock.nsecsElapsed() + 10'000'000'000LL;
    while (clock.nsecsElapsed() < deadline) {
        QApplication::processEvents(QEventLoop::AllEvents, 2);
        if (composer->idle() && paints.lastPaint > since)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString scratch = QDir::temp().filePath(QStringLiteral("orlisk-preview-bench"));
    QDir().mkpath(scratch);
    QStringList photos = app.arguments().mid(1);
    if (photos.size() < 2)
        photos = {makePhoto(scratch + QStringLiteral("/a.jpg"), 6000, 4000, 1),
                  makePhoto(scratch + QStringLiteral("/b.jpg"), 6000, 4000, 2)};

    QElapsedTimer clock;
    clock.start();
    MainWindow window;
    window.resize(1366, 740);
    window.show();
    PaintClock paints(clock);
    window.preview()->panel()->installEventFilter(&paints);
    PreviewComposer *composer = window.preview()->composer();
    WatermarkController *watermarks = window.watermarks();

    window.images()->addPaths(photos);
    while (!watermarks->hasCurrentPhoto())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    settle(composer, paints, 0, clock);

    Watermark text = Watermark::newTextWatermark();
    text.Text = QStringLiteral("© 2024");
    watermarks->resetCurrentWatermarkIndex();
    watermarks->ReflectWatermark(text, true);
    Watermark logo = Watermark::newShapeWatermark();
    watermarks->resetCurrentWatermarkIndex();
    watermarks->ReflectWatermark(logo, true);
    settle(composer, paints, 0, clock);
    watermarks->setCurrentWatermark(0);

    auto timed = [&](Figures &figures, const std::function<void()> &edit) {
        const qint64 start = clock.nsecsElapsed();
        edit();
        const qint64 returned = clock.nsecsElapsed();
        if (!settle(composer, paints, returned, clock))
            std::printf("  (no paint within 10 s)\n");
        figures.blockedMs.push_back(double(returned - start) / 1e6);
        figures.latencyMs.push_back(double(paints.lastPaint - start) / 1e6);
    };

    Figures typed;
    for (int i = 0; i < 20; ++i) {
        timed(typed, [&] {
            text.Text = text.Text.value_or(QString()) + QChar(u'a' + i % 26);
            watermarks->ReflectWatermark(text, true);
        });
    }
    print("typed character", typed);

    Figures burst;
    for (int round = 0; round < 5; ++round) {
        const qint64 start = clock.nsecsElapsed();
        qint64 lastKey = start;
        double busy = 0;
        for (int i = 0; i < 20; ++i) {
            const qint64 before = clock.nsecsElapsed();
            text.Text = text.Text.value_or(QString()) + QChar(u'k');
            watermarks->ReflectWatermark(text, true);
            lastKey = clock.nsecsElapsed();
            busy = std::max(busy, double(lastKey - before) / 1e6);
            // Keys come about 30 ms apart, with the event loop running between.
            const qint64 next = lastKey + 30'000'000;
            while (clock.nsecsElapsed() < next)
                QApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        settle(composer, paints, lastKey, clock);
        burst.latencyMs.push_back(double(paints.lastPaint - lastKey) / 1e6);
        burst.blockedMs.push_back(busy);
    }
    print("20-key burst, last key to paint", burst);

    Figures effect;
    for (int i = 0; i < 10; ++i) {
        timed(effect, [&] {
            PhotoEffects border;
            border.TopThickness = border.BottomThickness = 20 + i;
            watermarks->setEffect(border);
            watermarks->relayoutCurrentPhoto();
        });
    }
    print("border change", effect);

    Figures switching;
    for (int i = 0; i < 10; ++i)
        timed(switching, [&] { window.images()->selectRow((i + 1) % 2); });
    print("switch photo", switching);
    return 0;
}
