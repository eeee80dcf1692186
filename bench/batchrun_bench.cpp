// What the run driver itself costs per photo: dispatching, recording in list
// order and reporting, with work that does nothing. It must stay far below
// the tens of milliseconds a real photo takes.

#include "batch/batchrunner.h"

#include <QEventLoop>
#include <benchmark/benchmark.h>

namespace {

void BM_RunnerOverheadPerPhoto(benchmark::State &state)
{
    const int photos = int(state.range(0));
    ImageList list;
    for (int i = 0; i < photos; ++i)
        list.AddImage(QStringLiteral("/bench/%1.jpg").arg(i));
    OutputOptions options;
    options.OutputPath = QStringLiteral("/bench-out");
    BatchRunner runner;
    runner.setMemoryBudget(int64_t(1) << 40);
    runner.setPhotoWork([](const PhotoRequest &request) {
        PhotoOutcome outcome;
        outcome.success = request.listIndex % 7 != 3;
        return outcome;
    });
    QEventLoop loop;
    QObject::connect(&runner, &BatchRunner::finished, &loop, &QEventLoop::quit);
    for (auto _ : state) {
        runner.ProcessImaging(&list, options);
        loop.exec();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * photos);
}

} // namespace

BENCHMARK(BM_RunnerOverheadPerPhoto)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
