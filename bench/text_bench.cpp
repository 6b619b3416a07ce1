/*
 * Times HTML tag stripping and regular-expression replacement over a generated mix of web-article
 * fragments. A 100 MB UTF-16 corpus is built once and shared: the Strip helper copies it outside
 * the timing before each StripHtmlTags call, and CopyLargeText times that copy alone as a floor.
 * The stripping cases differ only in the remove, keep and drop lists and the replacement they
 * pass, plus one case that strips the corpus in 16 K-unit slices. The regex cases create one
 * expression and time Replace over a 20 MB text.
 */
#include "text/HtmlStripper.h"
#include "text/RegexObject.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

// Sizes are in bytes of UTF-16 text, so 1,048,576 bytes hold half as many code units.
constexpr size_t kMegabyte = 1 << 20;

// Article fragments as they come from the web: paragraphs with inline tags,
// images, links, scripts and styles, a stray "<", Chinese and ASCII text.
const std::array<std::u16string_view, 8> kFragments = {
    u"<p class=\"text\">　　春天来了，山上的花都开了。We walked <b>along</b> the river.</p>\r\n",
    u"<div><img src=\"images/photo-01.png\" alt=\"照片\"><br/></div>\r\n",
    u"<script type=\"text/javascript\">var n = 1 < 2 ? \"<p>\" : \"\";</script>\r\n",
    u"<P>第二段：价格 1 < 2 元，<a href=\"https://example.com/item?id=3\">详情</a>见下文。</P>\r\n",
    u"<style>p { margin: 0 } .x > a { color: red }</style>\r\n",
    u"<p>\u00A0</p>\r\n<h2>小标题</h2>\r\n",
    u"<p>一、总体要求</p>\r\n<p><span style=\"color:#333\">（二）具体措施</span></p>\r\n",
    u"<!-- 广告 --><object data=\"x.swf\"><param name=\"a\"></object>\r\n",
};

// A deterministic mix of the fragments, about `bytes` of UTF-16 text.
CWString HtmlCorpus(size_t bytes)
{
    std::u16string text;
    // The extra 256 units leave room for the last fragment, which may carry the text past the
    // target.
    text.reserve(bytes / 2 + 256);
    // A fixed seed makes every run build the same text. The first step gives 1 * 214013 + 2531011
    // = 2,745,024; shifted right by 16 that is 41, and 41 % 8 = 1 picks the image fragment.
    uint32_t state = 1;
    while (text.size() * 2 < bytes) {
        state = state * 214013 + 2531011;
        text += kFragments[(state >> 16) % kFragments.size()];
    }
    return CWString(std::move(text));
}

const CWString& LargeCorpus()
{
    // Built on first use and kept for the whole run: 100 MB is 52,428,800 units or a little more.
    static const CWString corpus = HtmlCorpus(100 * kMegabyte);
    return corpus;
}

void Strip(benchmark::State& state, const CWString& removeList, const CWString& keepList, const CWString& dropList,
    const CWString& replacement)
{
    const CWString& corpus = LargeCorpus();
    for (auto _ : state) {
        // The copy is left out of the timing, so each call gets a fresh copy of the corpus and
        // only the stripping is measured.
        state.PauseTiming();
        CWString text = corpus;
        state.ResumeTiming();
        StripHtmlTags(text, removeList, keepList, dropList, replacement);
        benchmark::DoNotOptimize(text.Data());
    }
    // Counted by the input's size, not by what remains after stripping.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * corpus.Length() * 2);
}

// The floor for the passes below: one copy of the text into fresh memory.
void CopyLargeText(benchmark::State& state)
{
    const CWString& corpus = LargeCorpus();
    for (auto _ : state) {
        CWString text = corpus;
        benchmark::DoNotOptimize(text.Data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * corpus.Length() * 2);
}
BENCHMARK(CopyLargeText)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same text cut into articles of a typical size, each stripped on its own.
void StripHtmlTagsPerArticle(benchmark::State& state)
{
    const CWString& corpus = LargeCorpus();
    // 16,384 units, 32 KB of text; the 100 MB corpus gives about 3,200 slices, the last one
    // starting less than that from the end.
    constexpr int32_t kArticleUnits = 16 * 1024;
    std::vector<CWString> articles;
    // The slices are made once, before timing; each pass copies every slice inside the timing.
    for (int32_t at = 0; at < corpus.Length(); at += kArticleUnits)
        articles.push_back(corpus.Mid(at, kArticleUnits));
    for (auto _ : state) {
        for (const CWString& article : articles) {
            CWString text = article;
            StripHtmlTags(text, u"", u"", u"code,script,style,object,select,button", u"");
            benchmark::DoNotOptimize(text.Data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * corpus.Length() * 2);
}
BENCHMARK(StripHtmlTagsPerArticle)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the random sentence picker calls it.
void StripHtmlTagsDroppingCode(benchmark::State& state)
{
    Strip(state, u"", u"", u"code,script,style,object,select,button", u"");
}
BENCHMARK(StripHtmlTagsDroppingCode)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the sentence processor calls it: every removed piece becomes a line break.
void StripHtmlTagsToLines(benchmark::State& state)
{
    Strip(state, u"", u"", u"script,head,style,object", u"\r\n");
}
BENCHMARK(StripHtmlTagsToLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// A keep list makes every tag's name count.
void StripHtmlTagsKeepingParagraphs(benchmark::State& state)
{
    Strip(state, u"", u"p,br", u"", u"");
}
BENCHMARK(StripHtmlTagsKeepingParagraphs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The expression is created once, outside the loop, so only the replacements are timed.
void Replace(benchmark::State& state, const CWString& pattern, const CWString& text, const CWString& replacement)
{
    rg_TavenorZhengZeBiaoDaShiLei regex;
    regex.Create(pattern, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(regex.Replace(text, replacement).Data());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.Length() * 2);
}

void RegexReplaceTagsAndBlanks(benchmark::State& state)
{
    // Built once, on the first run of this case.
    static const CWString text = HtmlCorpus(20 * kMegabyte);
    // Alternatives are tried in order, so code, script, style and the like are removed whole
    // before the generic tag alternative; the last alternative removes runs of white space, the
    // ideographic space included.
    Replace(state,
        u"<code[\\s\\S]*?/code>|<script[\\s\\S]*?</script>|<style[\\s\\S]*?/style>|<object[\\s\\S]*?/object>|"
        u"<select[\\s\\S]*?/select>|<button[\\s\\S]*?/button>|<input[\\s\\S]*?/input>|<[\\s\\S]+?>|[\\s　]+",
        text, u"");
}
BENCHMARK(RegexReplaceTagsAndBlanks)->Unit(benchmark::kMillisecond)->UseRealTime();

void RegexReplaceLineHeads(benchmark::State& state)
{
    static const CWString text = [] {
        CWString lines;
        // Lines are numbered from 1 until the text reaches 20 MB of UTF-16.
        for (int32_t i = 1; lines.Length() * 2 < static_cast<int32_t>(20 * kMegabyte); ++i)
            lines += CWString::FromInt(i) + u"、这是一行带有序号的正文内容，用来测量行头序号的替换速度。\r\n";
        return lines;
    }();
    // "$1" puts back the '>' captured by the second alternative; the first alternative captures
    // nothing, so a matched line head is deleted.
    Replace(state, u"^[\\s　\\d一二三四五六七八九十\\.\\、\\(\\)（）【】\\[\\]]+|(>)[\\s　\\d\\.\\、]+", text, u"$1");
}
BENCHMARK(RegexReplaceLineHeads)->Unit(benchmark::kMillisecond)->UseRealTime();

}
