#pragma once
// The batch run of the desktop window: the output options window before a
// run, the run driver with its progress, pause, resume and cancel controls,
// the failure prompt and the closing report.

#include <QObject>
#include <memory>

class BatchRunner;
class ImageListController;
class OutputOptionsDialog;
class PipelineSession;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;
class WatermarkController;
struct OutputOptions;
struct RunReport;

class RunController : public QObject {
    Q_OBJECT
public:
    RunController(WatermarkController *watermarks, ImageListController *images, QWidget *window);
    ~RunController() override;

    // The progress bar with the Pause/Resume and Cancel buttons, shown only
    // during a run.
    QWidget *processingControls() const { return m_controls; }
    bool isRunning() const { return m_running; }

    void StartWatermarking();
    // Starts a run with options that passed the start checks.
    bool startRun(const OutputOptions &options);
    // When the run would write over files already in the output folder, says
    // how many and asks once whether to replace them. True to go on.
    bool confirmReplacing(const OutputOptions &options);
    void PauseOrResumeProcessingAction();
    void CancelProcessingAction();
    // Asks whether to stop the run in progress so the window can close. True
    // when no run is in progress or the user chose to stop it.
    bool confirmQuit();
    // The window is closing: a run in progress stops after its photos in flight.
    void stopForQuit();

signals:
    void runningChanged(bool running);

private:
    // Says so when no photo is checked, and answers whether any is.
    bool somethingToDo();
    void setRunning(bool running);
    void showPaused(bool paused);
    void onFinished(const RunReport &report);
    void ShowOutputImages(const RunReport &report);

    WatermarkController *m_watermarks;
    ImageListController *m_images;
    QWidget *m_window;
    BatchRunner *m_runner;
    QString m_sessionExifTool; // the program m_session was made for
    std::unique_ptr<PipelineSession> m_session;
    OutputOptionsDialog *m_options = nullptr;
    QWidget *m_controls;
    QProgressBar *m_progress;
    QPushButton *m_pause;
    QPushButton *m_cancel;
    QLabel *m_status;
    bool m_running = false;
};
