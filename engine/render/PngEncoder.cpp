#include "engine/render/PngEncoder.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr uint8_t kSubFilter = 1;
// The compressed stream is cut into IDAT chunks of at most this size, far below a chunk's limit.
constexpr size_t kIdatBytes = size_t{1} << 20;
// A picture is cut into bands of rows, compressed each on its own: at least this many filtered
// bytes a band (a small picture is one band), and at most kMaxBands bands. The cut depends on
// the size alone, so a picture gives the same file on any device.
constexpr size_t kMinBandBytes = size_t{256} << 10;
constexpr size_t kMaxBands = 32;
// The bands are taken in turn by up to this many threads: several bands a thread, so that when
// the device is busy and a thread waits for a core, the others take its share.
constexpr size_t kMaxThreads = 8;
// Rows are filtered this many at a time into a buffer that stays in cache, then compressed.
constexpr size_t kRowsPerBatch = 16;
// zlib's header: DEFLATE with a 32 KB window, the fastest level, no dictionary.
constexpr uint8_t kZlibHeader[2] = {0x78, 0x01};

void Put32(std::string& out, uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    out.append(bytes, 4);
}

void Chunk(std::string& out, std::string_view type, const uint8_t* data, size_t size) {
    Put32(out, static_cast<uint32_t>(size));
    const size_t typeAt = out.size();
    out.append(type);
    if (size > 0) out.append(reinterpret_cast<const char*>(data), size);
    // The CRC covers the type and the data.
    Put32(out, crc32_gzip_refl(0, reinterpret_cast<const uint8_t*>(out.data() + typeAt), 4 + size));
}

// The Adler-32 of two pieces one after the other, from each piece's own and the second's length
// (the sums are linear in the data, so the second's are shifted by what came before).
uint32_t CombineAdler32(uint32_t first, uint32_t second, size_t secondLength) {
    constexpr uint32_t kBase = 65521;
    const auto rem = static_cast<uint32_t>(secondLength % kBase);
    uint32_t sum1 = first & 0xffff;
    uint32_t sum2 = static_cast<uint32_t>((uint64_t{rem} * sum1) % kBase);
    sum1 += (second & 0xffff) + kBase - 1;
    sum2 += ((first >> 16) & 0xffff) + ((second >> 16) & 0xffff) + kBase - rem;
    if (sum1 >= kBase) sum1 -= kBase;
    if (sum1 >= kBase) sum1 -= kBase;
    if (sum2 >= (kBase << 1)) sum2 -= (kBase << 1);
    if (sum2 >= kBase) sum2 -= kBase;
    return sum1 | (sum2 << 16);
}

// The row's filter byte, then each byte minus the same channel of the pixel to its left. The
// picture and the buffer never overlap: said so, the loop is vectorised.
void FilterRow(const uint8_t* __restrict row, uint8_t* __restrict out, size_t rowBytes) {
    out[0] = kSubFilter;
    std::memcpy(out + 1, row, 4);
    for (size_t i = 4; i < rowBytes; ++i) out[1 + i] = static_cast<uint8_t>(row[i] - row[i - 4]);
}

// What a thread compresses its bands with, made once for all the bands it takes.
struct Compressor {
    explicit Compressor(size_t filteredRowBytes)
        : batch(std::make_unique_for_overwrite<uint8_t[]>(filteredRowBytes * kRowsPerBatch)),
          levelBuffer(std::make_unique_for_overwrite<uint8_t[]>(ISAL_DEF_LVL1_DEFAULT)),
          // The stream's state holds its window and hash table: far too large for a stack.
          stream(std::make_unique<isal_zstream>()) {}

    std::unique_ptr<uint8_t[]> batch;
    std::unique_ptr<uint8_t[]> levelBuffer;
    std::unique_ptr<isal_zstream> stream;
};

// One band of rows, filtered and compressed as raw DEFLATE. A band other than the last ends
// with a sync flush (its last block not final, ending on a byte boundary), so the bands' streams
// laid one after another are one stream; the band compressed on its own refers to nothing
// before it.
struct Band {
    const uint8_t* top = nullptr;
    std::ptrdiff_t rowStride = 0;
    size_t rowBytes = 0;
    size_t rows = 0;
    bool last = false;

    // The band's part of the zlib stream: the first band starts with the zlib header, the last
    // has room left for the Adler-32 that ends it. Written whole, so never cleared first.
    std::unique_ptr<uint8_t[]> out;
    size_t outBytes = 0;
    uint32_t adler = 1;
    bool ok = false;

    void Compress(bool first, Compressor& compressor) {
        const size_t filteredRowBytes = rowBytes + 1;
        uint8_t* const batch = compressor.batch.get();
        isal_zstream* const stream = compressor.stream.get();
        isal_deflate_init(stream);
        stream->level = 1;
        stream->level_buf = compressor.levelBuffer.get();
        stream->level_buf_size = ISAL_DEF_LVL1_DEFAULT;
        stream->gzip_flag = IGZIP_DEFLATE;
        // Room for the input stored as it is, with block headers: an encode never has to grow it.
        // Pages never written are never touched.
        const size_t capacity = filteredRowBytes * rows + filteredRowBytes * rows / 64 + 1024;
        out = std::make_unique_for_overwrite<uint8_t[]>(capacity);
        const size_t headerBytes = first ? sizeof kZlibHeader : 0;
        std::memcpy(out.get(), kZlibHeader, headerBytes);
        stream->next_out = out.get() + headerBytes;
        stream->avail_out = static_cast<uint32_t>(capacity - headerBytes - 4);

        for (size_t done = 0; done < rows; done += kRowsPerBatch) {
            const size_t count = std::min(kRowsPerBatch, rows - done);
            for (size_t r = 0; r < count; ++r) {
                FilterRow(top + static_cast<std::ptrdiff_t>(done + r) * rowStride,
                          batch + r * filteredRowBytes, rowBytes);
            }
            const size_t bytes = count * filteredRowBytes;
            adler = isal_adler32(adler, batch, bytes);
            const bool end = done + count == rows;
            stream->next_in = batch;
            stream->avail_in = static_cast<uint32_t>(bytes);
            stream->end_of_stream = end && last ? 1 : 0;
            stream->flush = end && !last ? SYNC_FLUSH : NO_FLUSH;
            if (isal_deflate(stream) != COMP_OK || stream->avail_in != 0) return;
        }
        // A flush is complete once output room is left; the end once the stream says so.
        if (last ? stream->internal_state.state != ZSTATE_END : stream->avail_out == 0) return;
        outBytes = headerBytes + stream->total_out;
        ok = true;
    }
};

// Helper threads kept from one encode to the next: starting and ending seven threads took about
// 0.4 ms each time, a twentieth of a large picture's encode. One encode at a time has them; an
// encode started meanwhile on another thread compresses its bands alone.
class Helpers {
public:
    static Helpers& Get() {
        // Never destroyed: its threads wait on it while the process ends.
        static Helpers& helpers = *new Helpers;
        return helpers;
    }

    // Runs `work` on this thread and on up to `count` helpers, and returns once all have left it.
    void Run(size_t count, const std::function<void()>& work) {
        std::unique_lock busy(runMutex_, std::try_to_lock);
        if (!busy) {
            work();
            return;
        }
        {
            std::lock_guard lock(mutex_);
            for (; started_ < count; ++started_) std::thread([this] { Loop(); }).detach();
            work_ = &work;
            wanted_ = count;
        }
        wake_.notify_all();
        work();
        std::unique_lock lock(mutex_);
        // Once this thread is done, nothing is left to take: helpers not yet woken stay asleep.
        wanted_ = 0;
        left_.wait(lock, [this] { return running_ == 0; });
        work_ = nullptr;
    }

private:
    void Loop() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return wanted_ > 0; });
            --wanted_;
            ++running_;
            const std::function<void()>* work = work_;
            lock.unlock();
            (*work)();
            lock.lock();
            if (--running_ == 0) left_.notify_all();
        }
    }

    std::mutex runMutex_;  // held by the encode that has the helpers
    std::mutex mutex_;     // guards what follows
    std::condition_variable wake_;
    std::condition_variable left_;
    const std::function<void()>* work_ = nullptr;
    size_t wanted_ = 0;   // helpers still to join the encode
    size_t running_ = 0;  // helpers in it
    size_t started_ = 0;
};

}  // namespace

std::string PngEncoder::Encode(const uint8_t* top, int width, int height, std::ptrdiff_t rowStride) {
    if (top == nullptr || width < 1 || height < 1) return {};
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const size_t rows = static_cast<size_t>(height);
    // A band is compressed in one call chain whose sizes are 32-bit.
    if (rowBytes > std::numeric_limits<uint32_t>::max() / 4 ||
        (rowBytes + 1) > std::numeric_limits<uint32_t>::max() / 2 / rows)
        return {};

    const size_t filteredBytes = (rowBytes + 1) * rows;
    const size_t bandCount = std::clamp<size_t>(filteredBytes / kMinBandBytes, 1, std::min(kMaxBands, rows));
    std::vector<Band> bands(bandCount);
    for (size_t b = 0, first = 0; b < bandCount; ++b) {
        const size_t count = rows / bandCount + (b < rows % bandCount ? 1 : 0);
        Band& band = bands[b];
        band.top = top + static_cast<std::ptrdiff_t>(first) * rowStride;
        band.rowStride = rowStride;
        band.rowBytes = rowBytes;
        band.rows = count;
        band.last = b + 1 == bandCount;
        first += count;
    }
    {
        // Bands are taken in turn by this thread and helpers, leaving a core to the game's frames.
        const size_t cores = std::max<size_t>(std::thread::hardware_concurrency(), 2);
        const size_t threads = std::min({bandCount, cores - 1, kMaxThreads});
        std::atomic<size_t> next{0};
        const std::function<void()> work = [&] {
            try {
                Compressor compressor(rowBytes + 1);
                for (size_t b = next++; b < bandCount; b = next++) bands[b].Compress(b == 0, compressor);
            } catch (const std::bad_alloc&) {
                // A band left undone answers the picture empty, as for any failure.
            }
        };
        if (threads == 1) {
            work();
        } else {
            Helpers::Get().Run(threads - 1, work);
        }
    }
    // The zlib stream ends with the Adler-32 of all the filtered bytes.
    uint32_t adler = 1;
    size_t streamBytes = 4;
    for (const Band& band : bands) {
        if (!band.ok) return {};
        adler = CombineAdler32(adler, band.adler, (band.rowBytes + 1) * band.rows);
        streamBytes += band.outBytes;
    }
    Band& lastBand = bands.back();
    for (int shift = 24; shift >= 0; shift -= 8)
        lastBand.out[lastBand.outBytes++] = static_cast<uint8_t>(adler >> shift);

    std::string png;
    png.reserve(8 + 25 + streamBytes + (streamBytes / kIdatBytes + bandCount) * 12 + 12);
    png.append("\x89PNG\r\n\x1a\n", 8);
    uint8_t header[13] = {};
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (24 - 8 * i));
        header[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (24 - 8 * i));
    }
    header[8] = 8;  // bits per channel
    header[9] = 6;  // colour type: RGBA
    // Compression, filter method and interlace: the only ones PNG defines, none.
    Chunk(png, "IHDR", header, sizeof header);
    // The stream may be cut into chunks anywhere: each band's part goes out as chunks of its own.
    for (const Band& band : bands)
        for (size_t at = 0; at < band.outBytes; at += kIdatBytes)
            Chunk(png, "IDAT", band.out.get() + at, std::min(kIdatBytes, band.outBytes - at));
    Chunk(png, "IEND", nullptr, 0);
    return png;
}

}  // namespace engine
