#include "utils/json_fields.h"

#include "utils/json_elements.h"
#include "utils/json_parse_filter.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace vp {

JsonTypeError::JsonTypeError(std::string key, const char *expected)
    : UserError(QString::fromStdString("Donnée invalide : la valeur de « " + key +
                                       " » devrait être " + expected + ".")),
      m_key(std::move(key))
{}

namespace json {

const Json *find(const Json &object, std::string_view key)
{
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

QString stringValue(const Json &value, std::string_view key)
{
    if (!value.is_string()) throw JsonTypeError(std::string(key), "un texte");
    return toQString(value.get_ref<const std::string &>());
}

bool boolValue(const Json &value, std::string_view key)
{
    if (!value.is_boolean()) throw JsonTypeError(std::string(key), "vrai ou faux");
    return value.get<bool>();
}

double realValue(const Json &value, std::string_view key)
{
    if (!value.is_number()) throw JsonTypeError(std::string(key), "un nombre");
    return value.get<double>();
}

std::optional<QString> optString(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    if (!value) return std::nullopt;
    return stringValue(*value, key);
}

std::optional<bool> optBool(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    if (!value) return std::nullopt;
    return boolValue(*value, key);
}

std::optional<double> optReal(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    if (!value) return std::nullopt;
    return realValue(*value, key);
}

const Json *optObject(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    if (value && !value->is_object()) throw JsonTypeError(std::string(key), "un objet");
    return value;
}

const Json *optArray(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    if (value && !value->is_array()) throw JsonTypeError(std::string(key), "une liste");
    return value;
}

const Json &requireObject(const Json &value, std::string_view what)
{
    if (!value.is_object()) throw JsonTypeError(std::string(what), "un objet");
    return value;
}

namespace {

// The vector under ordered_map: appending to it and indexing it skip ordered_map's searches.
using Entries = Json::object_t::Container;

Entries &entriesOf(Json &object)
{
    return static_cast<Entries &>(object.get_ref<Json::object_t &>());
}

// Moves the entries into a list of room for `room`: their keys are copied (they are const), their
// values moved. The vector's own growth would copy each value whole, as the pair of a const key
// cannot be moved: an object that grows after a board was placed in it would copy the board.
void moveToRoom(Entries &entries, std::size_t room)
{
    Entries moved;
    moved.reserve(room);
    for (auto &[key, value] : entries)
        moved.emplace_back(key, std::move(value));
    entries.swap(moved);
}

// Appends a null under `key`, growing the list by moving its values.
Json &appendEntry(Entries &entries, std::string key)
{
    if (entries.size() == entries.capacity())
        moveToRoom(entries, std::max<std::size_t>(4, entries.size() * 2));
    return entries.emplace_back(std::move(key), nullptr).second;
}

} // namespace

void set(Json &object, const std::string &key, Json value)
{
    if (object.is_null()) object = Json::object();
    Entries &entries = entriesOf(object);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&key](const auto &entry) { return entry.first == key; });
    if (found != entries.end())
        found->second = std::move(value);
    else
        appendEntry(entries, key) = std::move(value);
}

ObjectWriter::ObjectWriter(Json &object)
    : m_object((object.is_null() ? object = Json::object() : object).get_ref<Json::object_t &>())
{
    const Entries &entries = m_object;
    m_index.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        m_index.emplace(entries[i].first, i);
}

Json &ObjectWriter::operator[](const std::string &key)
{
    Entries &entries = m_object;
    const auto [it, added] = m_index.try_emplace(key, entries.size());
    if (added) return appendEntry(entries, key);
    return entries[it->second].second;
}

namespace {

// Builds the document like nlohmann's own SAX builder, except for objects: their keys are found
// through a hash index once they are more than a few, instead of by ordered_map's linear search.
// It also drops what the filter refuses and counts what it keeps.
class DocumentBuilder
{
  public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    DocumentBuilder(const ParseLimits &limits, const ParseFilter &filter,
                    const ElementSink *sink = nullptr)
        : m_limits(limits), m_filter(filter), m_sink(sink)
    {}

    Json &result() { return m_root; }

    bool null() { return scalar(nullptr); }
    bool boolean(bool value) { return scalar(value); }
    bool number_integer(number_integer_t value) { return scalar(value); }
    bool number_unsigned(number_unsigned_t value) { return scalar(value); }
    bool number_float(number_float_t value, const string_t &) { return scalar(value); }
    bool string(string_t &value)
    {
        if (m_skipping) return skipped();
        if (dropsElement(Json::value_t::string)) return true;
        if (m_filter.boundText) m_filter.boundText(path(), value);
        if (!kept(kStringCost + textBlock(value.size()), valuePart())) return false;
        // The text comes in the reader's own buffer, which grew by doubling as it was read: kept
        // as it is, a long text would hold up to as much again.
        value.shrink_to_fit();
        return place(std::move(value)) != nullptr;
    }
    bool binary(binary_t &value)
    {
        if (m_skipping) return skipped();
        if (dropsElement(Json::value_t::binary)) return true;
        return kept(kStringCost + textBlock(value.size()), valuePart()) &&
               place(Json::binary(std::move(value))) != nullptr;
    }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(string_t &name)
    {
        if (m_skipping) return true;
        if (m_filter.keepKey && !m_filter.keepKey(path(), name)) {
            m_skipping = true;
            m_skippedDepth = 0;
            return true;
        }
        if (!kept(kEntryCost + textBlock(name.size()), KeptPart::key)) return false;
        Frame &frame = m_stack.back();
        Entries &object = entriesOf(*frame.value);
        std::size_t at = object.size();
        if (frame.keys) {
            at = frame.keys->try_emplace(name, object.size()).first->second;
        } else {
            for (std::size_t i = 0; i < object.size(); ++i) {
                if (object[i].first == name) {
                    at = i;
                    break;
                }
            }
            if (object.size() >= smallObject) {
                frame.keys = std::make_unique<std::unordered_map<std::string, std::size_t>>();
                for (std::size_t i = 0; i < object.size(); ++i)
                    frame.keys->emplace(object[i].first, i);
                frame.keys->emplace(name, object.size());
            }
        }
        if (at == object.size()) {
            if (m_filter.watchObject &&
                !m_filter.watchObject(int(m_stack.size()) - 1, m_path.back(), at + 1)) {
                return false;
            }
            appendEntry(object, name);
        }
        m_slot = &object[at].second;
        m_key = std::move(name);
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &)
    {
        return false;
    }

  private:
    // Objects of up to this many keys are searched directly: most are small, and an index for
    // each would cost more than it saves.
    static constexpr std::size_t smallObject = 16;
    // Bytes in memory as the allocator hands them out, containers keeping no spare room once
    // closed: an element of a list, a key of an object with its value, a container's own list,
    // and a text's own string. A text or key of more than kShortString characters has its
    // characters in a block of their own (textBlock). An element counts three times: a list of
    // millions that grows holds its elements in their old room and in a new one twice as large
    // for a moment.
    static constexpr std::size_t kElementCost = 3 * sizeof(Json);
    static constexpr std::size_t kEntryCost = sizeof(Json::object_t::value_type);
    static constexpr std::size_t kContainerCost = 32;
    static constexpr std::size_t kStringCost = 48;
    static constexpr std::size_t kShortString = 15;
    static constexpr std::size_t textBlock(std::size_t characters)
    {
        // The characters, their end and the allocator's own word, in steps of 16 bytes.
        return characters > kShortString ? (characters + 1 + 8 + 15) / 16 * 16 : 0;
    }

    struct Frame
    {
        Json *value;
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> keys{};
    };

    KeyPath path() const
    {
        return KeyPath(m_path).subspan(std::min<std::size_t>(1, m_path.size()));
    }

    // What the next value is: an element of an array (the top-level value stands as one) or the
    // value of a key.
    KeptPart valuePart() const
    {
        return m_stack.empty() || m_stack.back().value->is_array() ? KeptPart::element
                                                                   : KeptPart::member;
    }

    // Counts `bytes` more kept, for `part`; false when the memory watch refuses them.
    bool kept(std::size_t bytes, KeptPart part)
    {
        if (!m_filter.watchMemory && !m_filter.watchKept) return true;
        if (part == KeptPart::element) bytes += kElementCost;
        if (m_filter.watchKept && !m_filter.watchKept(path(), bytes, part)) return false;
        if (!m_filter.watchMemory) return true;
        m_memory += bytes;
        if (m_memory < m_nextWatch) return true;
        m_nextWatch = m_memory + kWatchStep;
        return m_filter.watchMemory(m_memory);
    }
    static constexpr std::size_t kWatchStep = std::size_t(1) << 20;

    // The end of one value inside a dropped key's value, or of that value itself.
    bool skipped()
    {
        if (m_skippedDepth == 0) m_skipping = false;
        return true;
    }

    // Whether the filter drops the next element of the array the parser stands in, of `type`.
    bool dropsElement(Json::value_t type)
    {
        return m_filter.keepElement && !m_stack.empty() && m_stack.back().value->is_array() &&
               !m_filter.keepElement(path(), type);
    }

    bool scalar(Json &&value)
    {
        if (m_skipping) return skipped();
        if (dropsElement(value.type())) return true;
        return kept(0, valuePart()) && place(std::move(value)) != nullptr;
    }

    // Puts a value where the parser is: the root, the next element of an array or the value of
    // the last key. nullptr when the list watch refuses it.
    Json *place(Json &&value)
    {
        if (m_stack.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Frame &frame = m_stack.back();
        if (frame.value->is_array()) {
            Json::array_t &array = frame.value->get_ref<Json::array_t &>();
            if (m_limits.watchList &&
                !m_limits.watchList(int(m_stack.size()) - 1, m_path.back(), array.size() + 1)) {
                return nullptr;
            }
            array.push_back(std::move(value));
            // A plain value is whole already (and only checked for null by the caller once
            // handed over); a container is handed over once closed.
            if (sinksElements() && !array.back().is_structured()) {
                return handOver() ? &m_root : nullptr;
            }
            return &array.back();
        }
        *m_slot = std::move(value);
        return m_slot;
    }

    bool open(Json &&container)
    {
        if (m_skipping) {
            ++m_skippedDepth;
            return int(m_stack.size()) + m_skippedDepth <= m_limits.maxDepth;
        }
        if (int(m_stack.size()) >= m_limits.maxDepth) return false;
        if (dropsElement(container.type())) {
            // Skipped as the value of a dropped key is, this container counted open.
            m_skipping = true;
            m_skippedDepth = 1;
            return true;
        }
        if (!kept(kContainerCost, valuePart())) return false;
        std::string key =
            !m_stack.empty() && m_stack.back().value->is_object() ? m_key : std::string();
        Json *placed = place(std::move(container));
        if (!placed) return false;
        m_stack.push_back(Frame{placed});
        m_path.push_back(std::move(key));
        return true;
    }

    bool close()
    {
        if (m_skipping) {
            --m_skippedDepth;
            return skipped();
        }
        fitToSize(*m_stack.back().value);
        m_stack.pop_back();
        m_path.pop_back();
        return !sinksElements() || handOver();
    }

    // A container just closed keeps no spare room: a document of many small objects would
    // otherwise keep up to half as much again.
    static void fitToSize(Json &container)
    {
        if (container.is_object()) {
            Entries &entries = entriesOf(container);
            if (entries.capacity() > entries.size()) moveToRoom(entries, entries.size());
        } else {
            container.get_ref<Json::array_t &>().shrink_to_fit();
        }
    }

    // Whether the elements of the top-level array go to the sink as they are whole (true when
    // the parser stands right inside it).
    bool sinksElements() const
    {
        return m_sink && m_stack.size() == 1 && m_stack.front().value->is_array();
    }

    // Gives the sink the top-level array's last element, which is whole, and drops it.
    bool handOver()
    {
        Json::array_t &array = m_root.get_ref<Json::array_t &>();
        const bool go = (*m_sink)(array.back());
        array.pop_back();
        return go;
    }

    const ParseLimits &m_limits;
    const ParseFilter &m_filter;
    // Takes the elements of a top-level array as they are whole; none keeps them.
    const ElementSink *m_sink;
    Json m_root;
    std::vector<Frame> m_stack;
    // The key of each open container, "" for the top one and elements of arrays.
    std::vector<std::string> m_path;
    Json *m_slot = nullptr;
    std::string m_key;
    // Inside the value of a dropped key, with the containers opened in it.
    bool m_skipping = false;
    int m_skippedDepth = 0;
    std::size_t m_memory = 0;
    std::size_t m_nextWatch = 0;
};

} // namespace

namespace {

template <typename Iterator>
std::optional<Json> build(Iterator begin, Iterator end, const ParseLimits &limits,
                          const ParseFilter &filter, const ElementSink *sink)
{
    DocumentBuilder builder(limits, filter, sink);
    if (!Json::sax_parse(std::move(begin), std::move(end), &builder)) return std::nullopt;
    return std::move(builder.result());
}

std::optional<Json> build(QByteArrayView bytes, const ParseLimits &limits,
                          const ParseFilter &filter, const ElementSink *sink)
{
    return build(bytes.data(), bytes.data() + bytes.size(), limits, filter, sink);
}

// The text of a ReadBytes, one block in memory at a time.
class BlockReader
{
  public:
    explicit BlockReader(const ReadBytes &read) : m_read(read) {}

    bool atEnd()
    {
        if (m_at == m_size && !m_ended) {
            m_at = 0;
            m_size = std::max<qsizetype>(0, m_read(m_block.data(), qsizetype(m_block.size())));
            m_ended = m_size == 0;
        }
        return m_at == m_size;
    }
    char current() const { return m_block[std::size_t(m_at)]; }
    void next() { ++m_at; }

  private:
    static constexpr std::size_t kBlockSize = std::size_t(64) << 10;

    const ReadBytes &m_read;
    std::vector<char> m_block = std::vector<char>(kBlockSize);
    qsizetype m_at = 0;
    qsizetype m_size = 0;
    bool m_ended = false;
};

// Walks a BlockReader byte by byte, as the parser reads its input; the default one is its end.
class BlockIterator
{
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char *;
    using reference = char;

    BlockIterator() = default;
    explicit BlockIterator(BlockReader &reader) : m_reader(&reader) {}

    char operator*() const { return m_reader->current(); }
    BlockIterator &operator++()
    {
        m_reader->next();
        return *this;
    }
    BlockIterator operator++(int)
    {
        BlockIterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const BlockIterator &a, const BlockIterator &b)
    {
        return a.ended() == b.ended();
    }

  private:
    bool ended() const { return !m_reader || m_reader->atEnd(); }

    BlockReader *m_reader = nullptr;
};

} // namespace

std::optional<Json> parse(QByteArrayView bytes, const ParseLimits &limits)
{
    return build(bytes, limits, ParseFilter{}, nullptr);
}

std::optional<Json> parse(QByteArrayView bytes, const ParseLimits &limits,
                          const ParseFilter &filter)
{
    return build(bytes, limits, filter, nullptr);
}

std::optional<Json> parse(const ReadBytes &read, const ParseLimits &limits,
                          const ParseFilter &filter)
{
    BlockReader reader(read);
    return build(BlockIterator(reader), BlockIterator(), limits, filter, nullptr);
}

std::optional<Json> parseElements(QByteArrayView bytes, const ElementSink &sink, int maxDepth)
{
    return build(bytes, ParseLimits{.maxDepth = maxDepth}, ParseFilter{}, &sink);
}

} // namespace json
} // namespace vp
