#!/usr/bin/env bash
# Writes whole lines of Chinese article text with Latin letters, digits and
# CR LF to standard output, up to SIZE_MB megabytes. No blank lines (split -l
# would count them, the engine skips them), and every character has a GBK form.
# Usage: make_article_text.sh SIZE_MB > file
set -euo pipefail
LC_ALL=C awk -v limit=$(($1 * 1024 * 1024)) 'BEGIN {
  line[0] = "第一章　春天的故事，从这里开始。我们在城市的边缘找到了一片安静的土地。"
  line[1] = "据统计，2023 年全国共有 1234 家企业参与了“数字中国”项目（Digital China）。"
  line[2] = "他说：“今天天气很好，我们去公园散步吧！”她笑着点了点头，没有回答。"
  line[3] = "Linux 系统下的文本处理工具，支持 UTF-8、GBK 与 UTF-16 三种编码。"
  line[4] = "　　山重水复疑无路，柳暗花明又一村。箫鼓追随春社近，衣冠简朴古风存。"
  for (i = 0; total < limit; i++) {
    text = line[i % 5] i
    printf "%s\r\n", text
    total += length(text) + 2
  }
}'
