/*
 * Builds the texts shown to the user from English templates, which serve at once as the lookup
 * key, the English wording and the fallback. One process-wide language setting decides, at the
 * moment a text is built, whether a template is swapped for its Russian one; only after that are
 * the arguments put in. System error numbers take their own path, a short list of Russian reasons
 * with strerror behind it, and their text usually comes back in as an argument of a larger
 * message. The finished strings carry no trace of their template, so a later change of language
 * does not alter them.
 */
#include "formats/files/Messages.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_map>

namespace formats {
namespace {

// Shared by all threads of the process. It is atomic so that one thread may switch the language
// while another is building a message, without a data race. A program that sets nothing gets the
// English templates.
std::atomic<Language> language{Language::kEnglish};

// One message in both languages. The members are plain pointers to string literals, which live as
// long as the program, so other code may keep views of these texts without copying them.
struct Entry {
  // The key as well as the text: it has to equal, byte for byte, what the caller passes to Tr,
  // with the same punctuation, line breaks and placeholders. When the wording changes in a caller
  // it must change here too, or the Russian text is no longer found and the message comes out in
  // English.
  const char* english;
  // Its placeholders carry the numbers of the English ones, since both are filled from the same
  // argument list. They go by number and not by position, so a translation may put {2} before {1}
  // where the grammar wants it.
  const char* russian;
};

// Every message of the readers and writers, English and Russian.
const Entry kTable[] = {
    // Files
    {"Cannot open file {1}: {2}", "Не удалось открыть файл {1}: {2}"},
    {"Cannot read file {1}: {2}", "Не удалось прочитать файл {1}: {2}"},
    {"Cannot read {1}: it is not a picture file but a folder",
     "Не удалось прочитать {1}: это папка, а не файл рисунка"},
    {"Cannot read {1}: it is not a picture file but a pipe", "Не удалось прочитать {1}: это канал, а не файл рисунка"},
    {"Cannot read {1}: it is not a picture file but a device",
     "Не удалось прочитать {1}: это устройство, а не файл рисунка"},
    {"File {1} is too large to read", "Файл {1} слишком велик, чтобы его прочитать"},
    {"Cannot write {1}: {2}", "Не удалось записать {1}: {2}"},
    {"Cannot write {1}: {2}; its old contents could not be put back either ({3}): the file is damaged",
     "Не удалось записать {1}: {2}; вернуть его прежнее содержимое тоже не удалось ({3}): файл повреждён"},
    {"Cannot open {1}:\n{2}", "Не удалось открыть {1}:\n{2}"},
    {"Cannot save {1}:\n{2}", "Не удалось сохранить {1}:\n{2}"},
    {"{1}: it is a folder, not a file", "{1}: это папка, а не файл"},
    {"{1}: this kind of picture cannot be inserted", "{1}: рисунок такого вида нельзя вставить"},
    {"{1}: this kind of picture cannot be written", "{1}: рисунок такого вида нельзя записать"},
    {"Not enough memory for a {1} x {2} picture", "Недостаточно памяти для рисунка {1} x {2}"},
    {"Not enough memory", "Недостаточно памяти"},
    {"{1}: the picture has no pixels ({2} x {3})", "{1}: в рисунке нет ни одной точки ({2} x {3})"},
    {"{1}: the picture is too large ({2} x {3})", "{1}: рисунок слишком велик ({2} x {3})"},
    {"{1} entries do not fit in {2} bytes", "{1} элементов не помещаются в {2} байт"},
    {"truncated data", "данные обрываются"},
    // JPEG
    {"JPEG file", "Файл JPEG"},
    {"Empty JPEG file", "Файл JPEG пуст"},
    {"JPEG file too large", "Файл JPEG слишком велик"},
    {"Premature end of JPEG file: the picture data is truncated",
     "Файл JPEG обрывается раньше конца рисунка: данные рисунка неполны"},
    {"Damaged JPEG file: more than {1} scans", "Файл JPEG повреждён: в нём больше {1} проходов"},
    {"Damaged JPEG file: its data cannot hold a picture of {1} x {2} pixels",
     "Файл JPEG повреждён: его данных не хватит на рисунок {1} x {2} точек"},
    {"Not a JPEG file", "Это не файл JPEG"},
    {"Damaged JPEG file: {1}", "Файл JPEG повреждён ({1})"},
    {"decoder error {1}", "ошибка декодера {1}"},
    {"JPEG files of this colour space cannot be read", "Файлы JPEG с таким цветовым пространством не читаются"},
    {"JPEG files of this kind cannot be read", "Файлы JPEG такого вида не читаются"},
    {"a marker of a wrong length", "маркер неверной длины"},
    {"an unknown marker", "неизвестный маркер"},
    {"a damaged Huffman table", "повреждённая таблица Хаффмана"},
    {"a missing Huffman or quantisation table", "нет таблицы Хаффмана или квантования"},
    {"a damaged frame or scan header", "повреждённый заголовок кадра или прохода"},
    {"JPEG quality must be from {1} to {2}, not {3}", "Качество JPEG должно быть от {1} до {2}, а не {3}"},
    {"Not enough memory to compress the JPEG picture", "Недостаточно памяти, чтобы сжать рисунок JPEG"},
    // Metafiles
    {"Damaged metafile: the file is empty", "Метафайл повреждён: файл пуст"},
    {"The metafile {1} is too large", "Метафайл {1} слишком велик"},
    {"Damaged WMF file: {1}", "Файл WMF повреждён: {1}"},
    {"Damaged EMF file: {1}", "Файл EMF повреждён: {1}"},
    {"not an enhanced metafile (no EMF header)", "это не расширенный метафайл (нет заголовка EMF)"},
    {"the placeable header is cut short", "заголовок размещения обрывается"},
    {"the placeable header gives 0 units per inch", "в заголовке размещения 0 единиц на дюйм"},
    {"the placeable header's bounding box is empty", "рамка в заголовке размещения пуста"},
    {"the header after the placeable header is missing", "после заголовка размещения нет заголовка метафайла"},
    {"not a metafile (too short)", "это не метафайл (слишком короткий)"},
    {"bad metafile header", "неверный заголовок метафайла"},
    {"not a Windows metafile (bad header)", "это не метафайл (неверный заголовок)"},
    {"the header gives a size too small for any record", "размер в заголовке меньше любой записи"},
    {"the header gives a size of {1} bytes, but the file holds only {2}",
     "по заголовку в файле {1} байт, а в нём только {2}"},
    {"the header gives a size of {1} bytes, but the file holds {2}", "по заголовку в файле {1} байт, а в нём {2}"},
    {"the last record at byte {1} is cut short", "последняя запись с байта {1} обрывается"},
    {"record {1} at byte {2} has a length of {3} bytes", "запись {1} с байта {2} имеет длину {3} байт"},
    {"record {1} at byte {2} has a bad length of {3} bytes", "запись {1} с байта {2} имеет неверную длину {3} байт"},
    {"record {1} at byte {2} is {3} bytes long and runs past the end of the file",
     "запись {1} с байта {2} длиной {3} байт выходит за конец файла"},
    {"the header record has a bad length", "запись заголовка неверной длины"},
    {"the header gives a size smaller than the header itself", "размер в заголовке меньше самого заголовка"},
    {"the header counts {1} records, which do not fit in {2} bytes",
     "по заголовку в файле {1} записей, они не помещаются в {2} байт"},
    {"Damaged WMF file: record {1} (function {2}) at byte {3}",
     "Файл WMF повреждён: запись {1} (функция {2}) с байта {3}"},
    {"Damaged EMF file: record {1} (type {2}) at byte {3}", "Файл EMF повреждён: запись {1} (тип {2}) с байта {3}"},
    {"its data runs past the end of the record", "её данные выходят за конец записи"},
    {"its bitmap header is too short", "заголовок её точечного рисунка слишком короток"},
    {"its bitmap is damaged ({1})", "её точечный рисунок повреждён ({1})"},
    {"its region's rectangles overlap", "прямоугольники её области перекрываются"},
    {"its figures have more points than it holds", "в её фигурах больше точек, чем в ней есть"},
    {"The metafile holds a figure of {1} points too complex to fill at {2} x {3} pixels",
     "В метафайле фигура из {1} точек слишком сложна, чтобы закрасить её при {2} x {3} точек"},
    {"The metafile has no size", "У метафайла нет размера"},
    {"The metafile's size is empty", "У метафайла нулевой размер"},
    {"The metafile's natural size of {1} x {2} pixels is too large to draw; it is drawn at {3} x {4}",
     "Естественный размер метафайла {1} x {2} точек слишком велик для рисования; он рисуется при {3} x {4}"},
    {"Not enough memory for a bitmap of {1} x {2} pixels in the metafile",
     "Недостаточно памяти для точечного рисунка {1} x {2} точек в метафайле"},
    {"the bitmap's rows are shorter than its width", "строки её точечного рисунка короче его ширины"},
    {"a negative number of points", "отрицательное число точек"},
    {"a negative text length", "отрицательная длина текста"},
    {"The picture would be too large ({1} x {2})", "Рисунок был бы слишком велик ({1} x {2})"},
    // BMP
    {"BMP file is truncated", "Файл BMP обрывается"},
    {"Not a BMP file (it does not start with \"BM\")", "Это не файл BMP (он не начинается с \"BM\")"},
    {"BMP file is empty or truncated", "Файл BMP пуст или обрывается"},
    {"{1}: the file is too large to be a BMP file", "{1}: файл слишком велик для файла BMP"},
    {"BMP file is truncated (the header gives {1} bytes of pixel data, there are {2})",
     "Файл BMP обрывается (по заголовку в нём {1} байт точек, а есть {2})"},
    {"BMP file is truncated (the pixels need {1} bytes, there are {2})",
     "Файл BMP обрывается (точкам нужно {1} байт, а есть {2})"},
    {"BMP file is truncated (its header gives {1} bytes, the file holds {2})",
     "Файл BMP обрывается (по заголовку в нём {1} байт, а в файле {2})"},
    {"BMP header gives {1} x {2} pixels, more than {3} bytes of compressed data can hold",
     "В заголовке BMP {1} x {2} точек, больше, чем могут вместить {3} байт сжатых данных"},
    {"BMP header has an unknown size of {1} bytes", "Заголовок BMP неизвестного размера: {1} байт"},
    {"BMP header gives {1} colour planes instead of 1", "В заголовке BMP {1} цветовых плоскостей вместо одной"},
    {"BMP header gives an unknown compression {1}", "В заголовке BMP неизвестное сжатие {1}"},
    {"BMP header gives an unsupported bit count of {1}", "В заголовке BMP неподдерживаемая глубина цвета {1}"},
    {"BMP header gives compression {1} for {2}-bit pixels", "В заголовке BMP сжатие {1} для точек по {2} бит"},
    {"BMP header gives an invalid size {1} x {2}", "В заголовке BMP неверный размер {1} x {2}"},
    {"BMP picture of {1} x {2} pixels is too large", "Рисунок BMP {1} x {2} точек слишком велик"},
    {"BMP header gives an impossible pixel density of {1} x {2} per metre",
     "В заголовке BMP невозможное разрешение {1} x {2} точек на метр"},
    {"BMP bit-field masks are invalid (red {1}, green {2}, blue {3})",
     "Маски битовых полей BMP неверны (красный {1}, зелёный {2}, синий {3})"},
    {"BMP header gives a palette of {1} colours, more than the file holds",
     "В заголовке BMP палитра из {1} цветов, больше, чем есть в файле"},
    {"BMP pixels use colour index {1}, but the palette has only {2} colours",
     "Точки BMP используют цвет номер {1}, а в палитре только {2} цветов"},
    {"BMP bitmap arrays (OS/2) are not supported", "Наборы рисунков BMP (OS/2) не поддерживаются"},
    {"BMP compressed pixel data moves outside the picture", "Сжатые данные BMP уводят за пределы рисунка"},
    {"BMP compressed pixel data runs past the last row", "Сжатые данные BMP идут дальше последней строки"},
    {"BMP file has no colour table", "В файле BMP нет таблицы цветов"},
    {"BMP files holding a JPEG picture are not supported", "Файлы BMP с рисунком JPEG внутри не поддерживаются"},
    {"BMP files holding a PNG picture are not supported", "Файлы BMP с рисунком PNG внутри не поддерживаются"},
    {"BMP header gives top-down rows for compressed pixels", "В заголовке BMP строки сверху вниз при сжатых точках"},
    {"BMP pixel data offset lies inside the bitmap header", "Данные точек BMP начинаются внутри заголовка рисунка"},
    {"BMP pixel data offset lies inside the file header", "Данные точек BMP начинаются внутри заголовка файла"},
    {"BMP pixels asked for lie outside the picture", "Запрошенные точки BMP лежат за пределами рисунка"},
    {"Huffman-compressed BMP files are not supported", "Файлы BMP со сжатием Хаффмана не поддерживаются"},
    {"the bit-field masks are cut short", "маски битовых полей обрываются"},
    {"the bitmap header is cut short", "заголовок рисунка обрывается"},
    {"the compressed pixel data ends early", "сжатые данные точек кончаются раньше времени"},
    {"the file header is cut short", "заголовок файла обрывается"},
    {"the pixel data lies beyond its end", "данные точек лежат за его концом"},
    {"An empty picture ({1} x {2}) cannot be written as BMP", "Пустой рисунок ({1} x {2}) нельзя записать как BMP"},
    {"Picture of {1} x {2} pixels is too large for a BMP file", "Рисунок {1} x {2} точек слишком велик для файла BMP"},
    // Icons and programs
    {"Damaged program file", "Файл программы повреждён"},
    {"Damaged program file: icon {1}", "Файл программы повреждён: значок {1}"},
    {"Damaged icon file", "Файл значка повреждён"},
    {"Damaged icon file: image {1}", "Файл значка повреждён: изображение {1}"},
    {"Damaged animated cursor", "Анимированный курсор повреждён"},
    {"The file holds no icons", "В файле нет значков"},
    {"The file holds one icon; there is no icon {1}", "В файле один значок; значка {1} в нём нет"},
    {"The file holds {1} icons; there is no icon {2}", "В файле значков: {1}; значка {2} в нём нет"},
    {"the file header is truncated", "заголовок файла обрывается"},
    {"the optional header is truncated", "дополнительный заголовок обрывается"},
    {"the section table is truncated", "таблица разделов обрывается"},
    {"the resource directory lies outside the file", "каталог ресурсов лежит за пределами файла"},
    {"the resource directory contains a loop", "каталог ресурсов зациклен"},
    {"the icon directory is truncated", "каталог значков обрывается"},
    {"the icon directory is damaged", "каталог значков повреждён"},
    {"none of its images is in the file", "ни одного его изображения нет в файле"},
    {"a resource lies outside the file", "ресурс лежит за пределами файла"},
    {"the optional header is of an unknown kind ({1})", "дополнительный заголовок неизвестного вида ({1})"},
    {"the resource directory is damaged (a type without names)", "каталог ресурсов повреждён (тип без имён)"},
    {"the resource directory lies outside the resource section",
     "каталог ресурсов лежит за пределами раздела ресурсов"},
    {"the resource directory runs past the resource section", "каталог ресурсов выходит за пределы раздела ресурсов"},
    {"the resource directory refers to the same entries over and over",
     "каталог ресурсов снова и снова ссылается на одни и те же элементы"},
    {"a resource entry lies outside the resource section", "элемент ресурса лежит за пределами раздела ресурсов"},
    {"the NE header is truncated", "заголовок NE обрывается"},
    {"the resource table lies outside the file", "таблица ресурсов лежит за пределами файла"},
    {"the resource table has an impossible alignment", "у таблицы ресурсов невозможное выравнивание"},
    {"the resource table is truncated", "таблица ресурсов обрывается"},
    {"{1}, image {2}", "{1}, изображение {2}"},
    {"the PNG image is truncated", "изображение PNG обрывается"},
    {"the PNG image has no header", "у изображения PNG нет заголовка"},
    {"the PNG image has an impossible size ({1} x {2})", "у изображения PNG невозможный размер ({1} x {2})"},
    {"the PNG image cannot be decoded", "изображение PNG не удаётся раскодировать"},
    {"the image header is truncated", "заголовок изображения обрывается"},
    {"the image has an unknown header (size {1})", "у изображения неизвестный заголовок (размер {1})"},
    {"the image has an impossible size ({1} x {2})", "у изображения невозможный размер ({1} x {2})"},
    {"the image has an unsupported colour depth of {1} bits", "у изображения неподдерживаемая глубина цвета: {1} бит"},
    {"the colour masks are truncated", "цветовые маски обрываются"},
    {"the image uses an unsupported compression ({1})", "изображение сжато неподдерживаемым способом ({1})"},
    {"the colour table is too long", "таблица цветов слишком длинна"},
    {"the colour table is truncated", "таблица цветов обрывается"},
    {"the image data are truncated", "данные изображения обрываются"},
    {"the image mask is truncated", "маска изображения обрывается"},
    {"{1}: its images are too large together", "{1}: его изображения вместе слишком велики"},
    {"the file is too short", "файл слишком короток"},
    {"no icon directory", "нет каталога значков"},
    {"the file is neither an icon nor a cursor", "файл не значок и не курсор"},
    {"the file holds no images", "в файле нет изображений"},
    {"{1} lies outside the file", "{1} лежит за пределами файла"},
    {"Not an animated cursor (RIFF ACON) file", "Это не файл анимированного курсора (RIFF ACON)"},
    {"a chunk runs past the end of the file", "блок выходит за конец файла"},
    {"a frame runs past its list", "кадр выходит за пределы своего списка"},
    {"Damaged animated cursor: the first frame", "Анимированный курсор повреждён: первый кадр"},
    {"the frame list holds no frame", "в списке кадров нет ни одного кадра"},
    {"the file holds no frames", "в файле нет кадров"},
    {"The icon holds no images", "В значке нет изображений"},
    {"An icon cannot be drawn at {1} x {2} pixels", "Значок нельзя нарисовать размером {1} x {2} точек"},
    // GIF
    {"Damaged GIF file", "Файл GIF повреждён"},
    {"Not a GIF file", "Это не файл GIF"},
    {"GIF file", "Файл GIF"},
    {"Damaged PNG file", "Файл PNG повреждён"},
    {"GIF files of version {1} cannot be read", "Файлы GIF версии {1} не читаются"},
    {"the header is truncated", "заголовок обрывается"},
    {"the file ends before its first image", "файл кончается раньше первого изображения"},
    {"the file holds no image", "в файле нет ни одного изображения"},
    {"an extension block is truncated", "блок расширения обрывается"},
    {"unknown block type {1}", "неизвестный тип блока {1}"},
    {"the image descriptor is truncated", "описание изображения обрывается"},
    {"the image has no colour table", "у изображения нет таблицы цветов"},
    {"its logical screen of {1} x {2} pixels is far larger than its images",
     "его логический экран {1} x {2} точек намного больше его изображений"},
    {"the image data is missing", "нет данных изображения"},
    {"the image data is truncated", "данные изображения обрываются"},
    {"the image data ends before the picture", "данные изображения кончаются раньше рисунка"},
    {"invalid LZW code", "неверный код LZW"},
    {"invalid LZW code size {1}", "неверный размер кода LZW: {1}"},
    {"Failed to allocate memory for GIF DIB", "Не удалось выделить память для точечного рисунка GIF"},
    {"The picture is too large for GIF: at most 65535 x 65535 pixels",
     "Рисунок слишком велик для GIF: не больше 65535 x 65535 точек"},
};

// The system's reasons the readers and writers meet.
struct Reason {
  // Compared with the errno value the failed call left. The list uses the symbolic names because
  // the numbers behind them differ between platforms.
  int error;
  // There is no English member beside it, as strerror supplies that text.
  const char* russian;
};
// Searched from the top for the first equal number. The texts start with a small letter and have
// no full stop because they are put inside a sentence, after a colon or in brackets, as in "Cannot
// open file {1}: {2}". A number added here needs no other change.
const Reason kReasons[] = {
    {ENOENT, "нет такого файла или папки"},
    {EACCES, "доступ запрещён"},
    {EPERM, "действие не разрешено"},
    {ENOSPC, "на диске нет места"},
    {EDQUOT, "превышена квота на диске"},
    {EFBIG, "файл слишком велик"},
    {EROFS, "диск только для чтения"},
    {EISDIR, "это папка"},
    {ENOTDIR, "часть пути не папка"},
    {EIO, "ошибка ввода-вывода"},
    {ENAMETOOLONG, "слишком длинное имя"},
    {ENOMEM, "недостаточно памяти"},
    {EEXIST, "файл уже существует"},
    {ELOOP, "слишком много ссылок"},
    {EBUSY, "устройство занято"},
    {EXDEV, "другой диск"},
    {ETXTBSY, "файл занят"},
};

// Gives the index from an English template to its Russian text. Keys are compared by their
// characters and not by address, so a caller's own literal finds the entry though it is another
// object in memory.
const std::unordered_map<std::string_view, const char*>& Russian() {
  // A local static is built on the first call, and the language guarantees that threads arriving
  // together wait for that one build. Tr asks for it only when the language is Russian, so a
  // program that stays English never pays for it. It is const afterwards, so lookups need no lock.
  static const std::unordered_map<std::string_view, const char*> table = [] {
    std::unordered_map<std::string_view, const char*> t;
    // The key is a view of the literal in kTable, not a copy, which is why the table has to
    // outlive the map. emplace keeps what is already there: if the same English text stood in the
    // table twice, the first translation would win and the second would be ignored without a word.
    for (const Entry& e : kTable) t.emplace(e.english, e.russian);
    return t;
  }();
  return table;
}

}  // namespace

// Takes effect for messages built from now on. Strings already returned by Tr, also those held in
// an exception on its way up, keep the language they were made in, so a program should choose its
// language before it starts reading files.
void SetMessageLanguage(Language l) { language.store(l); }
Language MessageLanguage() { return language.load(); }

// Picks the template first and then copies it to the result in one pass, replacing each {1} to {9}
// with the argument of that number. Arguments are put in as they are and are neither looked up nor
// scanned: a path that contains "{2}" stays as written, and a reason given as an argument must
// already have gone through Tr or SystemReason to be in the right language.
std::string Tr(std::string_view english, std::initializer_list<std::string> args) {
  // Only a view, of the caller's characters or of a literal in the table. Both last until the
  // result is built, and the result is a copy of its own.
  std::string_view text = english;
  if (language.load() == Language::kRussian) {
    const auto& table = Russian();
    // The search is for the whole template with its placeholders still in it, so it has to come
    // before the arguments are filled in: "Not a JPEG file" or "Damaged JPEG file: {1}" is found,
    // "Damaged JPEG file: an unknown marker" would not be.
    if (const auto it = table.find(english); it != table.end()) text = it->second;
  }
  std::string out;
  // The 32 bytes are a guess at the room the arguments take, to save reallocations. Longer ones,
  // such as a deep path, just make the string grow.
  out.reserve(text.size() + 32);
  for (size_t i = 0; i < text.size(); ++i) {
    // A placeholder is exactly three bytes, a brace, one digit from 1 to 9 and a brace; "{0}",
    // "{10}" or a lone brace is copied as ordinary text. The length test keeps text[i + 2] inside
    // the view and still accepts a placeholder at the very end: in "{1}: {2}", 8 bytes long, the
    // second begins at 5, and 5 + 2 < 8.
    if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}') {
      // Placeholders count from 1 and the list from 0, so {1} gives k = 0.
      const size_t k = size_t(text[i + 1] - '1');
      // A number with no argument adds nothing and its placeholder vanishes: "{1}: {2}" with the
      // single argument "a" becomes "a: ". Arguments that no placeholder names are ignored. An
      // initializer_list has no operator[], hence the pointer arithmetic.
      if (k < args.size()) out += *(args.begin() + k);
      // Together with the loop's own ++i this steps over all three bytes.
      i += 2;
      continue;
    }
    // Copying byte by byte leaves UTF-8 letters whole: every byte of a multi-byte letter is 0x80
    // or above, so none can be mistaken for a brace or a digit.
    out += text[i];
  }
  return out;
}

// Takes the number as a parameter and does not read errno, so a caller that has to clean up first
// can save the number and pass it later, as InputFile does around close.
std::string SystemReason(int error) {
  if (language.load() == Language::kRussian)
    for (const Reason& r : kReasons)
      if (r.error == error) return r.russian;
  // Reached in English, and also in Russian for a number kReasons lacks: EMFILE, for instance,
  // then gives the C library's wording inside a Russian sentence. The text is copied into the
  // returned string at once, since a later strerror call may overwrite its buffer.
  return std::strerror(error);
}

// Meant for the point where a message is shown, when the readers and writers have already put it
// in words. It expects a finished text in the current language and changes nothing inside it.
std::string AboutFile(FileAction action, const std::string& path, const std::string& message) {
  // Messages such as "Cannot read file {1}: {2}" carry the path already, and a heading would name
  // the file twice. The test is a plain search for the path exactly as given here, so the caller
  // should pass the same spelling it gave the reader or writer; a relative path against an
  // absolute one would not match.
  if (path.empty() || message.find(path) != std::string::npos) return message;
  // For "/tmp/x.gif" and "Not a GIF file" the result is "Cannot open /tmp/x.gif:", a line break,
  // and "Not a GIF file". Both templates are keys of kTable, line break included. The message goes
  // in as argument {2}, so braces in it are left alone.
  return Tr(action == FileAction::kOpen ? "Cannot open {1}:\n{2}" : "Cannot save {1}:\n{2}", {path, message});
}

}  // namespace formats
