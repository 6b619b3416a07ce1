#!/usr/bin/env python3
"""Articles of HTML paragraphs of Chinese sentences with some Latin text and
numbers, each about KILOBYTES kilobytes, always the same corpus, for the
benchmarks.

  make_articles.py TOP COUNT KILOBYTES            TOP/文章00000.txt ...
  make_articles.py TOP COUNT KILOBYTES FOLDERS    TOP/栏目00000/文章000.txt ...,
                                                  COUNT articles in each folder
"""
import os
import random
import sys

WORDS = ["春天", "城市", "故事", "土地", "安静", "数字", "项目", "企业", "公园", "散步", "文本", "处理",
         "工具", "编码", "山水", "花明", "古风", "社会", "发展", "技术", "Linux", "2023", "Web 2.0"]


def article(rng, kilobytes):
    paragraphs, size = [], 0
    while size < kilobytes * 1024:
        sentences = "".join("".join(rng.choices(WORDS, k=rng.randint(4, 12))) + rng.choice("，。！？；")
                            for _ in range(rng.randint(2, 6)))
        paragraph = f"<p>{len(paragraphs) + 1}、{sentences}</p>\r\n"
        paragraphs.append(paragraph)
        size += len(paragraph.encode("utf-8"))
    return "".join(paragraphs)


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write(text)


def main():
    top, count, kilobytes = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    folders = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    rng = random.Random(20240601)
    if folders == 0:
        os.makedirs(top, exist_ok=True)
        for number in range(count):
            write(os.path.join(top, f"文章{number:05d}.txt"), article(rng, kilobytes))
        return
    for folder_number in range(folders):
        folder = os.path.join(top, f"栏目{folder_number:05d}")
        os.makedirs(folder)
        for number in range(count):
            write(os.path.join(folder, f"文章{number:03d}.txt"), article(rng, kilobytes))


if __name__ == "__main__":
    main()
