// The record of a lab: one CSV line for every curve, appended to a file that is never truncated.
// What a line holds is study/lab_texts.h's; how it reaches the file is here.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "app/options.h"
#include "platform/language.h"
#include "study/lab.h"
#include "study/lab_texts.h"

namespace app {

// Why curves cannot be appended to the file, or empty when they can. Makes the file, empty, when
// it is missing; never truncates or changes one that is there. A FIFO, a device or a folder is
// refused at once (the open never waits for the other end of a FIFO).
platform::Bilingual unwritable_record(const std::string& path);

// The one call through which the bytes of a line reach the file: ::write, or a test's full disk.
using WriteCall = long (*)(int fd, const void* bytes, std::size_t count);

// Appends `line` and its line end to the file, whole or not at all: a write that stops short
// (a full disk) is cut back to where the line began. The header goes in front when the file is
// empty, and a file whose last line lacks its end gets one first. The file is locked meanwhile,
// so that programs that append to one file at once write one header and whole lines. Returns
// why not (its English empty when it was appended).
platform::Bilingual append_line(const std::string& path, std::string_view header, std::string_view line,
                                WriteCall write_call = nullptr);

// Appends the curve's line, stamped with the local time, as append_line does, in the style given
// (commas and points, or --decimal-comma's semicolons and decimal commas).
platform::Bilingual append_record(const std::string& path, const study::DrawnCurve& curve,
                                  study::RecordStyle style = study::RecordStyle::commas);

// Appends the samples of the curve, the `curve_number`-th of the run, drawn on the plot of the
// scales given, as append_line does: all of them or none, with the samples' header in front when
// the file is empty.
platform::Bilingual append_samples(const std::string& path, const study::DrawnCurve& curve, int curve_number,
                                   int time_scale_px, int value_scale_px,
                                   study::RecordStyle style = study::RecordStyle::commas);

// What the study run calls for every curve of a program that keeps the options' record: the
// curve's line appended. A curve that cannot be appended is told to the user (on the screen, in
// the title, on standard error: platform::tell_user), and the window's title then says "record
// not kept" in place of "record" until a line is appended again.
std::function<void(const study::DrawnCurve&)> keep_record(const Options& options);
// The same for the samples of every curve (--samples), whose failures are told likewise.
std::function<void(const study::DrawnCurve&)> keep_samples(const Options& options);
// The same for the attempts of the lab task, with the task's header.
std::function<void(const study::TaskAttempt&)> keep_task_record(const Options& options);

// The local time now, as a record's lines begin: "2026-12-31 14:30:05".
std::string local_date_time();

}  // namespace app
