#include "studio/server.hpp"

#include <algorithm>
#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <exception>
#include <limits>
#include <list>
#include <optional>
#include <string_view>
#include <thread>

#include "studio/locks.hpp"
#include "studio/routes.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace studio {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// A client that sends nothing for this long is let go.
constexpr std::chrono::seconds kIdle{60};
// A browser keeps six connections to a server; beyond this many, the oldest
// connection that has not shown the key gives way to a new one, so that
// other programs cannot keep the page out by holding connections open.
constexpr std::size_t kMaxConnections = 32;
// After the system refuses a connection (no descriptors left), accepting
// waits this long before it tries again, rather than spinning.
constexpr std::chrono::milliseconds kAcceptPause{100};
// After a refusal, what the client still sends of its request is read and
// dropped, for at most this long and this much, so that it reads the
// refusal rather than a reset connection.
constexpr std::chrono::seconds kDrainTime{5};
constexpr std::size_t kMostDrained = 4 * kMaxBody;

// A request the studio cannot read: HTTP's own errors of a request's form,
// not those of a connection that ends.
bool is_malformed(const beast::error_code& error) {
    return error.category() == http::make_error_code(http::error::bad_version).category() &&
           error != http::error::end_of_stream && error != http::error::partial_message &&
           error != http::error::need_more;
}

// Where the machine has fewer cores than work, the thread that answers,
// whose every answer is quick, goes first: a decode or a drawing beside it
// takes what time is left.
void yield_to_answers() {
#ifdef _WIN32
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#else
    constexpr int kNicer = 10;
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kNicer);
#endif
}

// A thread beside the one that answers, which does its jobs one at a time
// in the order they came: the changes, so that the thread that answers
// requests never waits behind a decode; and what takes long to draw, so
// that a change never waits behind an animation either. The page's state,
// the marker and the frame images are answered meanwhile.
class WorkThread {
public:
    WorkThread()
        : work_(net::make_work_guard(context_)), thread_([this] {
              yield_to_answers();
              context_.run();
          }) {}
    ~WorkThread() {
        // The job under way, and those waiting, are finished first.
        work_.reset();
        thread_.join();
    }
    WorkThread(const WorkThread&) = delete;
    WorkThread& operator=(const WorkThread&) = delete;

    template <typename Job>
    void post(Job job) {
        net::post(context_, std::move(job));
    }

private:
    net::io_context context_{1};
    net::executor_work_guard<net::io_context::executor_type> work_;
    std::thread thread_;
};

// The language a request's head asks for, as far as it was read. Only the
// language of the words: a second copy changes nothing.
void take_language(const http::request<http::string_body>& message, Request& request) {
    if (const auto language = message.find(http::field::accept_language);
        language != message.end()) {
        request.headers["accept-language"] = std::string(language->value());
    }
}

// The head of a request as the locks see it; nothing where a header the
// locks read is given twice, which leaves open which one counts.
std::optional<Request> head_of(const http::request_parser<http::string_body>& parser) {
    const auto& message = parser.get();
    Request request;
    request.method = std::string(message.method_string());
    parse_target(std::string_view(message.target().data(), message.target().size()), request);
    take_language(message, request);
    for (const char* name : {"host", "origin", "x-studio-key"}) {
        const auto [first, end] = message.equal_range(name);
        if (first == end) {
            continue;
        }
        if (std::next(first) != end) {
            return std::nullopt;
        }
        request.headers[name] = std::string(first->value());
    }
    return request;
}

http::response<http::string_body> to_beast(const Response& response, unsigned version,
                                           bool keep_alive) {
    http::response<http::string_body> out{static_cast<http::status>(response.status), version};
    out.set(http::field::content_type, response.content_type);
    for (const auto& [name, value] : response.headers) {
        out.insert(name, value);
    }
    out.body() = response.body;
    out.keep_alive(keep_alive);
    out.prepare_payload();
    return out;
}

// One connection: it reads a request's head, lets the locks judge it
// before its body is read, then reads the body, answers and waits for the
// next.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, ServedFolder& served, const Locks& locks, WorkThread& changes,
            WorkThread& beside, std::function<void()> close, std::function<void()> page_opened)
        : stream_(std::move(socket)),
          served_(served),
          locks_(locks),
          changes_(changes),
          beside_(beside),
          close_(std::move(close)),
          page_opened_(std::move(page_opened)) {}

    void start() { read_head(); }

    // Whether a request of this connection has shown the key.
    [[nodiscard]] bool trusted() const { return trusted_; }

    // Ends the connection, whatever it is doing.
    void drop() {
        beast::error_code ignored;
        stream_.socket().close(ignored);
    }

private:
    void read_head() {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(kMaxHeader));
        // The body's limit is set once the locks have judged the head, so
        // that a stranger's request is refused as a stranger's, whatever its
        // size.
        parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
        stream_.expires_after(kIdle);
        http::async_read_header(stream_, buffer_, *parser_,
                                beast::bind_front_handler(&Session::on_head, shared_from_this()));
    }

    void on_head(beast::error_code error, std::size_t /*bytes*/) {
        if (error == http::error::header_limit) {
            answer_plain(413, messages::Id::studio_head_too_large);
            return;
        }
        if (!read_well(error)) {
            return;
        }
        const unsigned version = parser_->get().version();
        if (version != 10 && version != 11) {
            answer_plain(400, messages::Id::studio_http_version);
            return;
        }
        std::optional<Request> head = head_of(*parser_);
        if (!head) {
            answer_plain(400, messages::Id::studio_header_twice);
            return;
        }
        head_ = std::move(*head);
        if (auto refusal = locks_.refuse(head_)) {
            answer(*refusal, false);
            return;
        }
        if (locks_.holds_key(head_)) {
            trusted_ = true;
            page_opened_();
        }
        parser_->body_limit(kMaxBody);
        if (parser_->content_length().value_or(0) > kMaxBody) {
            answer_too_large();
            return;
        }
        if (wants_go_ahead()) {
            // The client holds its body back until told it is welcome;
            // without this it waits a second before sending anyway.
            static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            stream_.expires_after(kIdle);
            net::async_write(stream_, net::buffer(kContinue.data(), kContinue.size()),
                             beast::bind_front_handler(&Session::on_go_ahead, shared_from_this()));
            return;
        }
        read_body();
    }

    bool wants_go_ahead() const {
        const auto& message = parser_->get();
        const auto expect = message.find(http::field::expect);
        return message.version() >= 11 && expect != message.end() &&
               beast::iequals(expect->value(), "100-continue") && !parser_->is_done();
    }

    void on_go_ahead(beast::error_code error, std::size_t /*bytes*/) {
        if (error) {
            return stop();
        }
        read_body();
    }

    void read_body() {
        stream_.expires_after(kIdle);
        http::async_read(stream_, buffer_, *parser_,
                         beast::bind_front_handler(&Session::on_body, shared_from_this()));
    }

    void on_body(beast::error_code error, std::size_t /*bytes*/) {
        if (error == http::error::body_limit) {
            answer_too_large();
            return;
        }
        if (!read_well(error)) {
            return;
        }
        head_.body = std::move(parser_->get().body());
        const Route* const route = route_of(head_);
        if (route == nullptr) {
            finish({not_found(language_of(head_))});
            return;
        }
        if (route->work == Work::at_once) {
            finish(answer_guarded());
            return;
        }
        (route->work == Work::change ? changes_ : beside_).post([self = shared_from_this()] {
            Routed routed = self->answer_guarded();
            net::post(self->stream_.get_executor(), [self, routed = std::move(routed)]() mutable {
                self->finish(std::move(routed));
            });
        });
    }

    // Whether a request's head or body was read whole: a request the studio
    // cannot read is told so, a connection that ended is let go.
    bool read_well(const beast::error_code& error) {
        if (is_malformed(error)) {
            answer_plain(400, messages::Id::studio_unreadable_request);
            return false;
        }
        if (error) {
            stop();
            return false;
        }
        return true;
    }

    void answer_too_large() {
        answer(plain(413, messages::message_of(messages::Id::studio_too_large, kMaxBodyMiB),
                     language_of(head_)),
               false);
    }

    // The request's answer, on whichever thread makes it.
    Routed answer_guarded() {
        try {
            return route(head_, served_);
        } catch (const std::exception&) {
            // Out of memory, most likely: this request fails, the studio and
            // what it keeps to undo go on.
            Routed failed;
            failed.response =
                plain(500, messages::message_of(messages::Id::studio_failed), language_of(head_));
            return failed;
        }
    }

    void finish(Routed routed) {
        closing_ = routed.close;
        answer(routed.response,
               routed.response.status != 500 && parser_->get().keep_alive() && !closing_);
    }

    // A refusal of a request whose head could not be taken in whole, in the
    // language its head asks for as far as it was read; the connection ends.
    void answer_plain(int status, messages::Id id) {
        Request asked;
        if (parser_) {
            take_language(parser_->get(), asked);
        }
        answer(plain(status, messages::message_of(id), language_of(asked)), false);
    }

    void answer(Response response, bool keep_alive) {
        locks_.protect(response);
        const unsigned version =
            parser_ && parser_->is_header_done() ? parser_->get().version() : 11;
        response_ = to_beast(response, version, keep_alive);
        http::async_write(stream_, response_,
                          beast::bind_front_handler(&Session::on_written, shared_from_this()));
    }

    void on_written(beast::error_code error, std::size_t /*bytes*/) {
        if (closing_) {
            close_();
        }
        if (error || !response_.keep_alive()) {
            return stop();
        }
        read_head();
    }

    // Says no more, and reads what the client still sends until it closes
    // its side: a connection closed on unread bytes is reset, and the reset
    // can reach the client before the answer it was sent.
    void stop() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.expires_after(kDrainTime);
        drain();
    }

    void drain() {
        stream_.async_read_some(
            net::buffer(scratch_),
            [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
                self->drained_ += bytes;
                if (!error && self->drained_ < kMostDrained) {
                    self->drain();
                }
            });
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    Request head_;
    http::response<http::string_body> response_;
    ServedFolder& served_;
    const Locks& locks_;
    WorkThread& changes_;
    WorkThread& beside_;
    std::function<void()> close_;
    std::function<void()> page_opened_;
    bool closing_ = false;
    bool trusted_ = false;
    std::array<char, 64 * 1024> scratch_{};
    std::size_t drained_ = 0;
};

}  // namespace

struct Server::Parts {
    explicit Parts(ServedFolder& served) : served(served), acceptor(context) {}

    void accept() {
        acceptor.async_accept(context, [this](beast::error_code error, tcp::socket socket) {
            if (!acceptor.is_open()) {
                return;
            }
            if (error) {
                // Out of descriptors: a stranger's connection makes room at
                // once, or the crowd that took them keeps the page out.
                if (error == net::error::no_descriptors && drop_oldest_stranger()) {
                    accept();
                    return;
                }
                pause.expires_after(kAcceptPause);
                pause.async_wait([this](beast::error_code) { accept(); });
                return;
            }
            make_room();
            auto session = std::make_shared<Session>(
                std::move(socket), served, *locks, changes, beside, [this] { context.stop(); },
                [this] {
                    if (page_opened) {
                        page_opened();
                        page_opened = nullptr;
                    }
                });
            sessions.push_back(session);
            session->start();
            accept();
        });
    }

    // Forgets connections that have ended; at the limit, drops the oldest
    // that has not shown the key, or else the oldest.
    void make_room() {
        sessions.remove_if([](const std::weak_ptr<Session>& session) { return session.expired(); });
        if (sessions.size() < kMaxConnections) {
            return;
        }
        if (!drop_oldest_stranger()) {
            if (const auto alive = sessions.front().lock()) {
                alive->drop();
            }
            sessions.pop_front();
        }
    }

    // Drops the oldest connection that has not shown the key; false if
    // there is none.
    bool drop_oldest_stranger() {
        const auto victim = std::find_if(sessions.begin(), sessions.end(), [](const auto& session) {
            const auto alive = session.lock();
            return alive && !alive->trusted();
        });
        if (victim == sessions.end()) {
            return false;
        }
        victim->lock()->drop();
        sessions.erase(victim);
        return true;
    }

    ServedFolder& served;
    net::io_context context{1};
    tcp::acceptor acceptor;
    net::steady_timer pause{context};
    std::list<std::weak_ptr<Session>> sessions;  // oldest first
    std::optional<Locks> locks;
    std::function<void()> page_opened;
    WorkThread changes;
    WorkThread beside;
};

Server::Server(ServedFolder& served, std::error_code& error)
    : parts_(std::make_unique<Parts>(served)) {
    const std::string key = make_key();
    if (key.empty()) {
        error = std::make_error_code(std::errc::operation_not_permitted);
        return;
    }
    beast::error_code failure;
    const tcp::endpoint loopback{net::ip::make_address_v4("127.0.0.1"), 0};
    parts_->acceptor.open(loopback.protocol(), failure);
    if (!failure) {
        parts_->acceptor.bind(loopback, failure);
    }
    if (!failure) {
        parts_->acceptor.listen(net::socket_base::max_listen_connections, failure);
    }
    if (failure) {
        error = std::error_code(failure.value(), std::system_category());
        return;
    }
    parts_->locks.emplace(port(), key);
    error.clear();
}

Server::~Server() = default;

unsigned short Server::port() const { return parts_->acceptor.local_endpoint().port(); }

std::string Server::address() const {
    return "http://127.0.0.1:" + std::to_string(port()) + "/#key=" + parts_->locks->key();
}

void Server::when_page_opens(std::function<void()> opened) {
    parts_->page_opened = std::move(opened);
}

void Server::run() {
    parts_->accept();
    parts_->context.run();
}

}  // namespace studio
