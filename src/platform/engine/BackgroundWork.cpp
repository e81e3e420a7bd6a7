/*
 * Hands out the installed worker, falling back to one that runs the job and then its callback
 * inside Post.
 */
#include "platform/engine/BackgroundWork.h"

namespace gr {

namespace {

IBackgroundWork* installed = nullptr;

}  // namespace

void BackgroundWork::Install(IBackgroundWork* work) {
    installed = work;
}

IBackgroundWork& BackgroundWork::Current() {
    static ImmediateWork immediate;
    return installed != nullptr ? *installed : immediate;
}

void ImmediateWork::Post(Job job, Done done) {
    // A null job counts as success.
    const std::string error = job ? job() : std::string();
    if (done) done(error);
}

}  // namespace gr
